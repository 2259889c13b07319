/*
 * Runs the game binary through the shell without a window and judges it by its exit code, its
 * standard error and the files it leaves in a temporary data folder. Runs with a frame limit go
 * through RunGame, while the tests that wait for a signal or for the game's own end wrap the
 * binary in `timeout` themselves. The order of events is checked by positions in the log, often by
 * starting one search where an earlier one matched. Broken content is tried on a linked copy of
 * the bundled folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace {

// A file that cannot be opened gives an empty string and no error, so a missing log shows up as a
// failed search in the caller.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts matches that do not overlap, since each search resumes after the whole match: "aa" is
// found twice in "aaaa", not three times. `part` must not be empty, or the search would stay in
// one place for ever.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Joins the pieces of a shell command (through a stream: GCC 12 misreads chains of string additions).
template <class... Parts>
std::string Command(const Parts&... parts) {
    // The fold writes the parts from left to right and puts nothing between them, so each piece
    // has to bring its own spaces.
    std::ostringstream command;
    (command << ... << parts);
    return command.str();
}

// Runs the game binary headless; returns its exit code, with standard error in `errors`.
int RunGame(const std::string& arguments, std::string& errors) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    const std::filesystem::path errorFile =
        std::filesystem::temp_directory_path() / Command("pantrylab-run-game-", ::getpid(), ".err");
    const std::string command = Command("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ", PANTRYLAB_BINARY,
                                        " --headless ", arguments, " > /dev/null 2> ", errorFile.string());
    const int status = std::system(command.c_str());
    errors = ReadAll(errorFile);
    std::filesystem::remove(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunGame, StartsTheGameAndReportsTheGroupOnlyOnTheFirstRun) {
    Platform::Testing::TempDirectory data;
    std::string errors;
    // Both runs get the same data folder; that is what makes the second one a later run of the
    // same installation.
    const std::string arguments = Command("--frames 240 --data-dir ", data.Path().string());

    ASSERT_EQ(RunGame(arguments, errors), 0) << errors;
    std::string log = ReadAll(data.Path() / "pantrylab.log");
    EXPECT_NE(log.find("Advertising.IronSourceMediator"), std::string::npos) << log;
    // The position is kept so that the search for MainScene starts from it: the scene has to load
    // after the group is reported.
    const std::size_t group = log.find(">>>>>>>>>0");
    ASSERT_NE(group, std::string::npos) << log;
    EXPECT_NE(log.find("SceneLoader: loaded MainScene", group), std::string::npos) << log;
    EXPECT_NE(ReadAll(data.Path() / "analytics.jsonl").find("\"Retentionsd_0_day\""), std::string::npos);

    ASSERT_EQ(RunGame(arguments, errors), 0) << errors;
    log = ReadAll(data.Path() / "pantrylab.log");
    // The log now covers both runs, so a count of 1 means that the second run added no group line.
    EXPECT_EQ(CountOf(log, ">>>>>>>>>"), 1) << log;
    // Each run starts with its header, and every line carries its time.
    EXPECT_TRUE(log.starts_with(log.substr(0, 25) + "info: Pantry Lab 1.0.0: run started ")) << log;
    EXPECT_EQ(CountOf(log, "info: Pantry Lab 1.0.0: run started "), 2) << log;
    EXPECT_EQ(CountOf(log, ", data folder " + data.Path().string() + "\n"), 2) << log;
    std::istringstream lines(log);
    // The whole line has to match. The stamp takes 24 characters, as in 2027-01-01T10:20:30.123Z,
    // and a space follows it, which is why the header check above takes the first 25 characters as
    // they are.
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (info|warning|error): .*)");
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }
    EXPECT_EQ(CountOf(log, "SceneLoader: loaded MainScene"), 2) << log;
    EXPECT_EQ(CountOf(log, "GameApplication: shut down"), 2) << log;
}

TEST(RunGame, ATerminationSignalEndsTheRunInOrder) {
    Platform::Testing::TempDirectory data;
    std::string errors;
    // No frame budget: the run lasts until the signal comes, well after the first level has loaded.
    const std::string command =
        Command("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 3 ",
                PANTRYLAB_BINARY, " --headless --data-dir ", data.Path().string(), " > /dev/null");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // `--preserve-status` passes on the game's own exit code, where `timeout` would otherwise
    // report 124. A process that TERM had killed outright would give 143, so 0 means that the game
    // took the signal and left by itself.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadAll(data.Path() / "pantrylab.log");
    EXPECT_NE(log.find("SceneLoader: loaded MainScene"), std::string::npos) << log;
    EXPECT_NE(log.find("GameApplication: shut down"), std::string::npos) << log;
    // A separate process asks for the value after the game has ended, so it can come only from the
    // data folder.
    const std::string prefs = Command(PANTRYLAB_BINARY, " prefs get knownRecipes --data-dir ",
                                      data.Path().string(), " > /dev/null");
    EXPECT_EQ(std::system(prefs.c_str()), 0) << "the level's scope did not save the known recipes";
}

TEST(RunGame, QuitsOnItsOwnOnceTheLevelsSceneHasBeenDrawnAndLogsTheFirstFrame) {
    Platform::Testing::TempDirectory data;
    // No frame budget: without the limit the run would last until the timeout's signal.
    const std::string command = Command(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s KILL 60 ", PANTRYLAB_BINARY,
        " --headless --quit-after-main-scene-frames 3 --data-dir ", data.Path().string(), " > /dev/null");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A run that reached the 60 seconds would be killed and could not end with 0.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadAll(data.Path() / "pantrylab.log");
    const std::size_t loaded = log.find("SceneLoader: loaded MainScene");
    ASSERT_NE(loaded, std::string::npos) << log;
    const std::size_t drawn = log.find("RunGame: first frame of MainScene drawn in frame ");
    ASSERT_NE(drawn, std::string::npos) << log;
    // The log must show this order: frame 1 drawn, MainScene loaded, its first frame drawn, its
    // last frame, shutdown. The checks below cover the remaining pairs.
    EXPECT_GT(drawn, loaded) << log;
    EXPECT_EQ(CountOf(log, "RunGame: first frame of MainScene drawn"), 1) << log;
    EXPECT_NE(log.find(" s of game time) at Unix time ", drawn), std::string::npos) << log;
    const std::size_t firstDrawn = log.find("RunGame: first frame drawn in frame 1 ");
    ASSERT_NE(firstDrawn, std::string::npos) << log;
    EXPECT_LT(firstDrawn, loaded) << log;
    // The null backend counts the draw calls the scene makes: batched through the atlas, at most 12.
    const std::size_t last = log.find("RunGame: last frame of MainScene drew ", drawn);
    ASSERT_NE(last, std::string::npos) << log;
    // std::stoi stops at the first character that is not a digit, so the words after the number
    // need not be cut off.
    const int drawCalls =
        std::stoi(log.substr(last + std::string("RunGame: last frame of MainScene drew ").size()));
    // The upper limit alone would also accept a scene that drew nothing.
    EXPECT_GT(drawCalls, 0) << log;
    EXPECT_LE(drawCalls, 12) << log;
    EXPECT_NE(log.find("GameApplication: shut down", last), std::string::npos) << log;
}

// A content folder that is the bundled one except for one replaced file.
class ContentWithReplacedFile {
public:
    // Links what stays the same and writes only the replaced file. For `scenes/start.json` it
    // links each top-level entry but `scenes`, makes `scenes` a real folder, links its other
    // entries into it and then writes `start.json`. `relativePath` must be one folder and a file
    // name: deeper down, the neighbours of the inner folder would not be linked, and without a
    // folder the second loop would meet links that already exist.
    ContentWithReplacedFile(const std::string& relativePath, const std::string& text) {
        const std::filesystem::path bundled = PANTRYLAB_CONTENT_DIR;
        const std::filesystem::path replaced = relativePath;
        for (const auto& entry : std::filesystem::directory_iterator(bundled)) {
            if (entry.path().filename() != *replaced.begin()) {
                std::filesystem::create_directory_symlink(entry.path(),
                                                          _root.Path() / entry.path().filename());
            }
        }
        const std::filesystem::path folder = bundled / replaced.parent_path();
        std::filesystem::create_directories(_root.Path() / replaced.parent_path());
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // The replaced file must not be linked: the write below would follow the link and
            // change the bundled file itself.
            if (entry.path().filename() != replaced.filename()) {
                std::filesystem::create_symlink(
                    entry.path(), _root.Path() / replaced.parent_path() / entry.path().filename());
            }
        }
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before a game can read it.
        std::ofstream(_root.Path() / replaced) << text;
    }

    std::filesystem::path Path() const { return _root.Path(); }

private:
    Platform::Testing::TempDirectory _root;
};

TEST(RunGame, BrokenStartUpContentEndsTheRunWithOneLineNamingThePlace) {
    struct Case {
        const char* file;
        std::string text;
        std::string expected;
    };
    // Stops right after the `mediatorType` key, so each case adds its own value and closes the
    // brackets. The case about `groupId` gives a valid mediator name, which lets the check get as
    // far as the second component.
    const std::string advertising =
        "{\"name\": \"Ads\", \"components\": [{\"type\": \"AdvertisingManager\", "
        "\"afterInterstitialCooldown\": "
        "\"AfterInterstitialCooldown\", \"afterRewardedCooldown\": \"AfterRewardedCooldown\", "
        "\"bannerAvailability\": \"BannerAvailability\", \"bannerStartLevel\": \"BannerStartLevel\", "
        "\"mediatorType\": ";
    const Case cases[] = {
        {"catalog/levels.json", "{\"levels\": [", "levels.json"},
        {"scenes/start.json",
         Command("{\"name\": \"Start\", \"roots\": [", advertising, "\"NoSuchRecord\"}]}]}"),
         "property 'mediatorType' names no string record \"NoSuchRecord\""},
        {"scenes/start.json",
         Command(
             "{\"name\": \"Start\", \"roots\": [", advertising,
             "\"MediatorType\"}]}, {\"name\": \"App\", \"components\": [{\"type\": \"ApplicationManager\", "
             "\"groupId\": \"RemoteSettingsReady\"}]}]}"),
         "property 'groupId' names no string record \"RemoteSettingsReady\""},
        {"scenes/start.json", "{\"name\": \"Start\", \"roots\": []}",
         "expected one AdvertisingManager, found 0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        ContentWithReplacedFile content(test.file, test.text);
        Platform::Testing::TempDirectory data;
        std::string errors;
        // The limit of 10 frames ends the run even if the content were accepted; the exit code
        // would then show the difference.
        EXPECT_EQ(RunGame(Command("--frames 10 --content ", content.Path().string(), " --data-dir ",
                                  data.Path().string()),
                          errors),
                  1);
        EXPECT_NE(errors.find(test.expected), std::string::npos) << errors;
        // One line break in all of standard error: the reason is given once, with nothing around
        // it.
        EXPECT_EQ(CountOf(errors, "\n"), 1) << errors;
    }
}

}  // namespace
