// `pantrylab autoplay` in a window, killed with SIGKILL at random moments, again and again on one data
// folder: nothing the player earned may be lost. After every kill the store must hold every recipe whose
// new-recipe window had come up, the level index must not have gone back, and the level's stored state
// must keep the goals and items it had; a resumed level must show them.
//
// Seeded. By default 50 kills: most within the first 0.8 s (start-up, the store being opened, the
// first frames), every 16th after 5 to 8 s, so that the bot earns something that the next runs must keep.
// A longer run, with every kill up to 12 s in:
//   PANTRYLAB_KILLS=100 PANTRYLAB_KILL_SEED=7 PANTRYLAB_KILL_MAX_SECONDS=12 build/pantrylab_tests
//     --gtest_filter='KillResume*'
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/storage_test_support.h"

extern char** environ;

namespace {

using Platform::Testing::ReadFile;

using Ids = std::set<std::string>;

// Whole lines only: a line the kill cut short is not a line the bot wrote.
std::vector<std::string> CompleteLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::stod(text) : fallback;
}

Ids SplitIds(const std::string& joined) {
    Ids ids;
    if (joined == "nothing") {
        return ids;
    }
    std::stringstream stream(joined);
    for (std::string id; std::getline(stream, id, ',');) {
        ids.insert(id.substr(id.find_first_not_of(' ')));
    }
    return ids;
}

Ids JsonIds(const nlohmann::json& value) {
    return value.get<Ids>();
}

// What the data folder holds after a kill, as `pantrylab prefs list` shows it.
struct Stored {
    int levelIndex = 0;
    Ids knownRecipes;
    std::optional<nlohmann::json> levelState;
};

class KillResumeTest : public ::testing::Test {
protected:
    // Starts the windowed bot on the data folder; its trace goes to `trace`.
    pid_t LaunchAutoplay(const std::filesystem::path& trace) {
        const std::string binary = PANTRYLAB_BINARY;
        std::vector<std::string> arguments{binary, "autoplay",   "--levels",
                                           "60",   "--trace",    "--seed",
                                           "5",    "--data-dir", dataDir.Path().string()};
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("SDL_VIDEODRIVER=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
                environment.push_back(text);
            }
        }
        const char* video = std::getenv("SDL_VIDEODRIVER");
        environment.push_back(std::string("SDL_VIDEODRIVER=") + (video != nullptr ? video : "offscreen"));
        environment.push_back("SDL_AUDIODRIVER=dummy");

        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (outputs.Path() / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t child = -1;
        const int failed = posix_spawn(&child, binary.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        return failed == 0 ? child : -1;
    }

    Stored ReadStore() {
        const std::filesystem::path listing = outputs.Path() / "prefs.txt";
        const std::string command = std::string(PANTRYLAB_BINARY) + " prefs --data-dir " +
                                    dataDir.Path().string() + " list > " + listing.string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(listing);
        Stored stored;
        for (const std::string& line : CompleteLines(ReadFile(listing))) {
            const std::size_t tab = line.find('\t');
            const std::size_t valueTab = line.find('\t', tab + 1);
            const std::string key = line.substr(0, tab);
            const std::string value = line.substr(valueTab + 1);
            if (key == "currentLevelIndex") {
                stored.levelIndex = std::stoi(value);
            } else if (key == "knownRecipes") {
                stored.knownRecipes = JsonIds(nlohmann::json::parse(value));
            } else if (key == "levelState") {
                stored.levelState = nlohmann::json::parse(value);
            }
        }
        return stored;
    }

    Platform::Testing::TempDirectory dataDir;
    // The runs' output and the store listings.
    Platform::Testing::TempDirectory outputs;
};

TEST_F(KillResumeTest, NothingEarnedIsLostWhenTheGameIsKilledAtRandomMoments) {
    const int kills = static_cast<int>(EnvNumber("PANTRYLAB_KILLS", 50));
    const auto seed = static_cast<unsigned>(EnvNumber("PANTRYLAB_KILL_SEED", 1));
    const double longest = EnvNumber("PANTRYLAB_KILL_MAX_SECONDS", 0.8);
    constexpr int LONG_RUN_EVERY = 16;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> shortMoment(0.1, std::max(0.1, longest));
    std::uniform_real_distribution<double> longMoment(5.0, 8.0);

    const std::regex window(R"(frame \d+: the new-recipe window shows \S+ \(recipe (\S+)\))");
    const std::regex resumed(R"(frame \d+: level (\d+) resumed with goals reached: (.*); inventory: (.*))");
    Ids windowsSeen;
    Stored before;
    int resumes = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const std::filesystem::path trace = outputs.Path() / "trace.txt";
        const pid_t child = LaunchAutoplay(trace);
        ASSERT_GT(child, 0) << "could not start " << PANTRYLAB_BINARY;
        const double seconds = kill % LONG_RUN_EVERY == 0 ? longMoment(random) : shortMoment(random);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<std::string> lines = CompleteLines(ReadFile(trace));
        const std::string at = "kill " + std::to_string(kill) + " after " + std::to_string(seconds) + " s";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << at << ": the game ended on its own (status " << status << ")\n"
            << (lines.empty() ? std::string() : lines.back());

        const Stored after = ReadStore();
        for (const std::string& line : lines) {
            std::smatch found;
            if (std::regex_match(line, found, window)) {
                windowsSeen.insert(found[1]);
            } else if (std::regex_match(line, found, resumed) && before.levelState &&
                       std::stoi(found[1]) == before.levelIndex + 1) {
                // The screen shows what the store held when the run began.
                ++resumes;
                EXPECT_EQ(SplitIds(found[2]), JsonIds((*before.levelState)["finishedGoals"]))
                    << at << ": " << line;
                EXPECT_EQ(SplitIds(found[3]), JsonIds((*before.levelState)["inventory"]))
                    << at << ": " << line;
            }
        }
        for (const std::string& recipe : windowsSeen) {
            EXPECT_TRUE(after.knownRecipes.count(recipe))
                << at << ": " << recipe << " is not in knownRecipes";
        }
        EXPECT_GE(after.levelIndex, before.levelIndex) << at << ": the level index went back";
        if (after.levelState) {
            EXPECT_EQ((*after.levelState)["levelIndex"], after.levelIndex) << at << ": " << *after.levelState;
        }
        if (before.levelState && after.levelIndex == before.levelIndex) {
            ASSERT_TRUE(after.levelState) << at << ": the level's state was lost";
            for (const char* part : {"finishedGoals", "inventory"}) {
                const Ids had = JsonIds((*before.levelState)[part]);
                const Ids has = JsonIds((*after.levelState)[part]);
                EXPECT_TRUE(std::includes(has.begin(), has.end(), had.begin(), had.end()))
                    << at << ": " << part << " lost something: " << *before.levelState << " -> "
                    << *after.levelState;
            }
        }
        before = after;
    }
    const std::string log = ReadFile(dataDir.Path() / "pantrylab.log");
    EXPECT_EQ(log.find("LevelState:"), std::string::npos) << "a stored level state was dropped";
    std::cout << "[ kills    ] " << kills << " kills (seed " << seed << "): level " << before.levelIndex + 1
              << " reached, " << windowsSeen.size() << " new-recipe windows checked, " << resumes
              << " resumed levels checked against the store\n";
}

}  // namespace
