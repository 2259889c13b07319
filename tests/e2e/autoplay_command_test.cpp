// `pantrylab autoplay` as a user runs it: the game binary in its own process, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/storage_test_support.h"

namespace {

using Platform::Testing::ReadFile;

// Standard output is kept as lines because the tests check it line by line; standard error stays
// one text to search in.
struct ProcessRun {
    int exitCode = -1;
    std::vector<std::string> out;
    std::string err;
};

// Line breaks are dropped and a final one adds no empty entry: "a\nb\n" gives two lines and an
// empty text gives none. The checks on `out.size()` and `out.empty()` rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs the binary as often as a test needs on one data folder, so a later command sees what an
// earlier one stored. The captured streams go to a second folder and stay out of the game's data.
// Each test gets a new fixture, and with it new folders.
class AutoplayCommandTest : public ::testing::Test {
protected:
    // Runs the game binary with `arguments` on the test's data folder.
    ProcessRun Pantrylab(const std::string& arguments) {
        const std::string binary = PANTRYLAB_BINARY;
        const std::filesystem::path out = _outputs.Path() / "out.txt";
        const std::filesystem::path err = _outputs.Path() / "err.txt";
        // The shell fills in the driver: a non-empty SDL_VIDEODRIVER from the environment wins,
        // and `offscreen` is used otherwise.
        std::string command = "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy ";
        command += binary;
        command += " " + arguments + " --data-dir " + dataDir.Path().string();
        command += " > " + out.string() + " 2> " + err.string();
        const int status = std::system(command.c_str());
        ProcessRun run;
        // The wait status holds an exit code only after a normal exit; -1 matches none of the
        // codes the tests expect.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Lines(ReadFile(out));
        run.err = ReadFile(err);
        return run;
    }

    Platform::Testing::TempDirectory dataDir;

private:
    Platform::Testing::TempDirectory _outputs;
};

TEST_F(AutoplayCommandTest, PlaysTheLevelsClosesTheAdsAndTheNextRunGoesOn) {
    const ProcessRun first = Pantrylab("autoplay --levels 2 --headless --seed 3 --trace");

    ASSERT_EQ(first.exitCode, 0) << first.err;
    // One line for each of the two levels and one for the summary; the size is asserted first
    // because the lines are then read by index.
    ASSERT_EQ(first.out.size(), 3u) << first.err;
    EXPECT_EQ(first.out[0], "level 1 complete");
    EXPECT_EQ(first.out[1], "level 2 complete");
    EXPECT_TRUE(std::regex_match(first.out[2], std::regex("autoplay: completed 2 levels in [0-9]+ frames")))
        << first.out[2];
    // Interstitials start at level 3: the first two levels are the player's own.
    EXPECT_EQ(first.err.find("on the ad's close button"), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("autoplay: note:"), std::string::npos) << first.err;

    const ProcessRun index = Pantrylab("prefs get currentLevelIndex");
    ASSERT_EQ(index.exitCode, 0) << index.err;
    // The index counts from 0, so after levels 1 and 2 it is 2, which stands for level 3. The
    // second run below has to begin there.
    EXPECT_EQ(index.out, (std::vector<std::string>{"2"}));
    const ProcessRun known = Pantrylab("prefs get knownRecipes");
    ASSERT_EQ(known.exitCode, 0) << known.err;
    ASSERT_EQ(known.out.size(), 1u);
    // The preference is a JSON array of strings printed on a single line, hence the check for one
    // line before parsing.
    const auto recipes = nlohmann::json::parse(known.out[0]).get<std::vector<std::string>>();
    EXPECT_NE(std::find(recipes.begin(), recipes.end(), "chopped_tomato"), recipes.end()) << known.out[0];
    EXPECT_NE(std::find(recipes.begin(), recipes.end(), "fried_egg"), recipes.end()) << known.out[0];

    // The options name no level to start at, so only the stored progress can make this run report
    // level 3 first.
    const ProcessRun second = Pantrylab("autoplay --levels 1 --headless --seed 3");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_FALSE(second.out.empty());
    EXPECT_EQ(second.out[0], "level 3 complete");
}

TEST_F(AutoplayCommandTest, SettingsScreenshotsShowTheWindowAndLeaveTheChoicesAsTheyWere) {
    // The test does not create this folder; the command has to.
    const std::filesystem::path shots = dataDir.Path() / "settings";
    const ProcessRun run = Pantrylab("autoplay --window 270x480 --settings-screenshots " + shots.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << "the bot does not play";
    // A missing picture fails the test as well, since file_size throws for a file that does not
    // exist. The size limit rules out an empty or cut-off file.
    EXPECT_GT(std::filesystem::file_size(shots / "settings.png"), 1000u);
    EXPECT_GT(std::filesystem::file_size(shots / "settings_large_text.png"), 1000u);
    const ProcessRun largeText = Pantrylab("prefs get LargeText");
    ASSERT_EQ(largeText.exitCode, 0) << "the switch was worked and stored: " << largeText.err;
    // The default choice has to be back in the store although one of the pictures was taken with
    // large text.
    EXPECT_EQ(largeText.out, (std::vector<std::string>{"0"})) << "and put back";
    EXPECT_NE(Pantrylab("autoplay --headless --settings-screenshots " + shots.string()).exitCode, 0)
        << "pictures need drawn frames";
}

TEST_F(AutoplayCommandTest, BadOptionsAndAnExhaustedBudgetEndWithTheReason) {
    // The exit code tells the two kinds of failure apart: 2 for a command line that is refused, 1
    // for a game that started and ran out of frames.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // `--frames` is refused for autoplay with a message that names `--frame-budget`. The two small
    // budgets differ in how far the run gets: 10 frames end before a level has begun, 400 end
    // inside level 1, and the message changes with that.
    const std::vector<Case> cases{
        {"autoplay --levels 0 --headless", 2,
         "--levels: expected a whole number from 1 to 2147483647, got '0'"},
        {"autoplay --levels many --headless", 2, "--levels: expected a whole number from 1"},
        {"autoplay --frame-budget -5 --headless", 2, "--frame-budget: expected a whole number from 1"},
        {"autoplay --frames 100 --headless", 2, "--frame-budget"},
        // The level's scene loads some 20 frames after launch.
        {"autoplay --frame-budget 10 --headless", 1,
         "autoplay: the first level was not completed within 10 frames"},
        // Enough to start the first level, not to finish it.
        {"autoplay --frame-budget 400 --headless", 1,
         "autoplay: level 1 was not completed within 400 frames ("},
    };
    for (const Case& c : cases) {
        const ProcessRun run = Pantrylab(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        // No level was finished, so no "complete" line may appear, not even when the game itself
        // ran.
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
}

}  // namespace
