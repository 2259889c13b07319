/*
 * Runs the preference command in-process with string streams and checks exit code, printed text
 * and stored state together. Code 0 means done, 1 an absent value, a declined deletion or a
 * damaged store, and 2 wrong usage. One fixture passes an in-memory store; the other tests pass a
 * data folder, where the command finds prefs.db itself, and also check what it leaves on disk.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/memory_preference_store.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/storage_test_support.h"

namespace {

struct PrefsCommandTest : ::testing::Test {
    Platform::MemoryPreferenceStore store;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;

    int Run(const std::vector<std::string>& args, const std::string& input = "") {
        in.str(input);
        // Replacing the text does not reset the stream state: without this, an end-of-input flag
        // left by an earlier run would make the next read fail at once.
        in.clear();
        out.str("");
        err.str("");
        return RunPrefsCommand(store, args, in, out, err);
    }
};

TEST_F(PrefsCommandTest, ListPrintsEveryEntrySortedByKeyOneALine) {
    store.SetString("knownRecipes", R"(["salad"])");
    store.SetInt("currentLevelIndex", 3);
    store.SetFloat("MusicVolume", 0.5f);
    // The value holds a real tab, newline and backslash. The listing escapes them, so one entry
    // stays on one line and its unescaped tabs only separate columns.
    store.SetString("note", "two\tparts\nand a \\ line");
    EXPECT_EQ(Run({"list"}), 0);
    // Keys sort by character code, not alphabetically: 'M' is 77 and 'c' is 99, so MusicVolume
    // comes first although it was set third.
    EXPECT_EQ(out.str(),
              "MusicVolume\tfloat\t0.5\n"
              "currentLevelIndex\tint\t3\n"
              "knownRecipes\tstring\t[\"salad\"]\n"
              "note\tstring\ttwo\\tparts\\nand a \\\\ line\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(PrefsCommandTest, GetPrintsOneValueOrFailsWhenAbsent) {
    store.SetInt("currentLevelIndex", 3);
    EXPECT_EQ(Run({"get", "currentLevelIndex"}), 0);
    EXPECT_EQ(out.str(), "3\n");
    EXPECT_EQ(Run({"get", "missing"}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("missing"), std::string::npos);
}

TEST_F(PrefsCommandTest, DeleteAllAsksFirstUnlessToldYes) {
    struct Case {
        std::vector<std::string> args;
        std::string answer;
        int exitCode;
        bool deleted;
    };
    // " YES " passes, so case and surrounding blanks do not matter. An empty line and the end of
    // input both count as no, in line with the capital N of the prompt.
    for (const Case& c : {Case{{"delete-all"}, "y\n", 0, true}, Case{{"delete-all"}, " YES \n", 0, true},
                          Case{{"delete-all"}, "n\n", 1, false}, Case{{"delete-all"}, "\n", 1, false},
                          Case{{"delete-all"}, "", 1, false}, Case{{"delete-all", "--yes"}, "", 0, true}}) {
        SCOPED_TRACE(c.args.size() == 2 ? "--yes" : "answer '" + c.answer + "'");
        // Stored anew for each case, because a case before it may have deleted the entry.
        store.SetInt("currentLevelIndex", 3);
        EXPECT_EQ(Run(c.args, c.answer), c.exitCode);
        EXPECT_EQ(store.HasKey("currentLevelIndex"), !c.deleted);
        const bool asked = out.str().find("Delete all saved progress? [y/N]") != std::string::npos;
        EXPECT_EQ(asked, c.args.size() == 1);
    }
}

TEST_F(PrefsCommandTest, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"get"}, {"get", "a", "b"}, {"list", "extra"}, {"delete-all", "--force"}}) {
        SCOPED_TRACE(args.empty() ? "(nothing)" : args[0]);
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("usage: pantrylab prefs"), std::string::npos);
    }
}

TEST(PrefsCommandOnDisk, OpensTheDatabaseOfTheDataFolder) {
    Platform::Testing::TempDirectory data;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // Deleting in an empty folder succeeds and leaves a database behind. The get that follows
    // creates nothing, as the reading tests show, so the file found at the end comes from this
    // call.
    ASSERT_EQ(RunPrefsCommand(data.Path(), {"delete-all", "--yes"}, in, out, err), 0) << err.str();
    EXPECT_EQ(RunPrefsCommand(data.Path(), {"get", "anything"}, in, out, err), 1);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.db"));
}

struct PrefsCommandReadingTest : ::testing::Test {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;

    int Run(const std::filesystem::path& dataDirectory, const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunPrefsCommand(dataDirectory, args, in, out, err);
    }
    static void WriteStore(const std::filesystem::path& dataDirectory) {
        auto store = Platform::SqlitePreferenceStore::Open(dataDirectory / "prefs.db");
        store->SetInt("currentLevelIndex", 4);
    }
};

TEST_F(PrefsCommandReadingTest, ListAndGetCreateNothing) {
    Platform::Testing::TempDirectory data;
    // Two missing levels, so that looking for the outer one also catches a folder path that was
    // only partly created.
    const std::filesystem::path missing = data.Path() / "never" / "made";
    EXPECT_EQ(Run(missing, {"list"}), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Run(missing, {"get", "currentLevelIndex"}), 1);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "never"));

    WriteStore(data.Path());
    // Comparing the names before and after catches side files that SQLite may put beside a
    // database, such as a journal.
    const std::vector<std::string> before = data.FileNames();
    EXPECT_EQ(Run(data.Path(), {"list"}), 0) << err.str();
    EXPECT_EQ(out.str(), "currentLevelIndex\tint\t4\n");
    EXPECT_EQ(Run(data.Path(), {"get", "currentLevelIndex"}), 0);
    EXPECT_EQ(out.str(), "4\n");
    EXPECT_EQ(data.FileNames(), before);
}

TEST_F(PrefsCommandReadingTest, ListWorksOnAReadOnlyFolder) {
    Platform::Testing::TinyFileSystem device(256);
    if (!device.Mounted()) {
        GTEST_SKIP() << "mounting a small file system is not permitted here";
    }
    // Has to happen before the switch to read-only, since creating the store writes to the folder.
    WriteStore(device.Path());
    ASSERT_TRUE(device.SetReadOnly(true));
    EXPECT_EQ(Run(device.Path(), {"list"}), 0) << err.str();
    EXPECT_EQ(out.str(), "currentLevelIndex\tint\t4\n");
    EXPECT_EQ(Run(device.Path(), {"get", "currentLevelIndex"}), 0) << err.str();
}

TEST_F(PrefsCommandReadingTest, ListOnADamagedStoreSaysSoAndLeavesIt) {
    Platform::Testing::TempDirectory data;
    // The explicit length 16 keeps the null byte that ends the SQLite header. The file therefore
    // starts like a database and is wrong only after that.
    const std::string garbage = std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f');
    Platform::Testing::WriteFile(data.Path() / "prefs.db", garbage);
    EXPECT_EQ(Run(data.Path(), {"list"}), 1);
    EXPECT_NE(err.str().find("prefs.db is damaged"), std::string::npos) << err.str();
    EXPECT_EQ(data.FileNames(), std::vector<std::string>{"prefs.db"});
    // Comparing inside EXPECT_TRUE keeps a failure from printing all 5,016 bytes.
    EXPECT_TRUE(Platform::Testing::ReadFile(data.Path() / "prefs.db") == garbage);
}

}  // namespace
