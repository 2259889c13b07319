// The game's command line as a user meets it: the real binary, its exit code and what it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace {

struct Outcome {
    // Holds -1 until a normal exit is seen, a value that no exit code from 0 to 255 can be
    // mistaken for.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the binary with `arguments` (no window: the dummy drivers), capturing both streams.
Outcome RunBinary(const std::string& arguments, const std::filesystem::path& folder) {
    // The names are fixed, so a second run in the same folder overwrites the first one's output.
    // That is why both files are read back before the function returns.
    const std::filesystem::path out = folder / "stdout.txt";
    const std::filesystem::path err = folder / "stderr.txt";
    std::ostringstream command;
    // The shell splits the text at spaces, which lets one `arguments` string carry several flags
    // with their values.
    command << "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " << PANTRYLAB_BINARY << " " << arguments << " > "
            << out.string() << " 2> " << err.string();
    const int status = std::system(command.str().c_str());
    Outcome outcome;
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS takes the 2 back out. It has a meaning only after WIFEXITED.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Platform::Testing::ReadFile(out);
    outcome.err = Platform::Testing::ReadFile(err);
    return outcome;
}

TEST(CommandLine, UsageErrorsExitWith2AndOneLineNamingTheFlag) {
    Platform::Testing::TempDirectory folder;
    const std::filesystem::path empty = folder.Path() / "empty";
    // Created but left empty, so the `--content` cases fail on what the folder lacks and not on a
    // folder that does not exist.
    std::filesystem::create_directories(empty);
    struct Case {
        std::string arguments;
        // A part of the expected message, not the whole line.
        std::string named;
    } cases[] = {
        {"--frames 0", "--frames: expected a whole number from 1 to 2147483647, got '0'"},
        {"--frames 99999999999999999999", "--frames: expected a whole number from 1 to"},
        {"--frames 0x10", "--frames: expected a whole number"},
        {"--frames 010", "--frames: expected a whole number"},
        {"--frames", "--frames"},
        {"--frames 10 --frames 20", "--frames"},
        {"--quit-after-main-scene-frames -3", "--quit-after-main-scene-frames: expected a whole number"},
        {"--seed 4294967296", "--seed: expected a whole number from 0 to 4294967295"},
        {"--ad-seed 1e3", "--ad-seed: expected a whole number"},
        {"--ad-fill-rate 1.5", "--ad-fill-rate: expected a number from 0 to 1, got '1.5'"},
        {"--ad-fill-rate nan", "--ad-fill-rate: expected a number from 0 to 1"},
        {"--ad-fill-rate 0x1p-1", "--ad-fill-rate: expected a number from 0 to 1"},
        {"--ad-latency-min -1", "--ad-latency-min: expected a number from 0 to 3600"},
        {"--ad-latency-max 1e400", "--ad-latency-max: expected a number from 0 to 3600"},
        {"--ad-latency-min 2 --ad-latency-max 1", "--ad-latency-max is less than --ad-latency-min"},
        {"--ad-network-reachability sometimes",
         "--ad-network-reachability: expected system, online or offline"},
        {"--window 10x10", "--window: expected WxH"},
        {"--no-such-flag", "--no-such-flag"},
        {"--headless --screenshot shot.png", "--screenshot needs drawn frames; leave out --headless"},
        {"--content " + empty.string(), "--content " + empty.string() + ": this folder has no catalog/"},
        {"check --content " + empty.string(), "--content " + empty.string() + ": this folder has no"},
        {"autoplay --levels 0", "--levels: expected a whole number from 1"},
        {"autoplay --frames 5", "autoplay: --frames does not apply"},
        {"daily --date 2027-02-29", "--date: expected a day as YYYY-MM-DD"},
        {"daily --date 01/01/2027", "--date: expected a day as YYYY-MM-DD"},
        {"daily --date", "--date"},
        {"daily --level 0", "--level: expected a whole number from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // `--data-dir` comes after the case's own words. A case that ends in a bare flag, such as
        // `--frames`, therefore has `--data-dir` as its next word, and expects no more than the
        // flag's name.
        const Outcome outcome =
            RunBinary(c.arguments + " --data-dir " + (folder.Path() / "data").string(), folder.Path());
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.err.starts_with("pantrylab: ")) << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
        // The first line break must also be the last character, which means exactly one line.
        // Empty output would pass here, because npos equals the wrapped 0 - 1, but the prefix
        // check above has already failed it.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        EXPECT_LT(outcome.err.size(), 300u) << outcome.err;
        // The cases share one data folder, so a database left by one of them also fails those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "prefs.db")) << "the game started";
    }
}

TEST(CommandLine, VersionAndHelpExitWith0) {
    Platform::Testing::TempDirectory folder;
    const Outcome version = RunBinary("--version", folder.Path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "pantrylab 1.0.0\n");
    const Outcome help = RunBinary("--help", folder.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--ad-fill-rate"), std::string::npos);
}

}  // namespace
