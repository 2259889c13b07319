/*
 * Tests what the SQLite store promises about its file: when changes are written, what outlives a
 * crash, and what happens to a damaged, locked or unwritable file. Changes gather in memory,
 * EndFrame commits them together, Flush also waits for the disk, and destroying the store saves
 * what is left. The tests look at the file from outside, through a raw database connection, a
 * forked child or a log of disk operations. Only one store may hold the file at a time, so a test
 * has to let go of its store before it opens another.
 */
#include "platform/storage/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::RawDatabase;
using Testing::TempDirectory;

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(file); }

    // Names in the folder that are moved-aside copies of the store.
    std::vector<std::string> MovedAside() const {
        std::vector<std::string> names;
        for (const std::string& name : directory.FileNames()) {
            // The write-ahead log can be moved aside along with the store. Leaving it out makes
            // one damaged store count as one name.
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Runs `body` in a child process; returns its wait status.
    static int RunInChild(const std::function<int()>& body) {
        pid_t child = ::fork();
        // The child must not return into the test runner, or it would go on with the tests and
        // delete the folder that the parent still uses. It leaves through _exit, which runs no
        // destructors or exit handlers, and an exception from the body becomes code 91.
        if (child == 0) {
            int code = 90;
            try {
                code = body();
            } catch (...) {
                code = 91;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // This is the raw status from waitpid, so callers take it apart with WIFEXITED,
        // WIFSIGNALED and the like.
        return status;
    }

    TempDirectory directory;
    // Built from the directory, so it has to be declared after it.
    std::filesystem::path file = directory.Path() / "prefs.db";
};

TEST_F(SqlitePreferenceStoreTest, AFrameChangesReachTheFileTogetherAtEndOfFrame) {
    auto store = Open();
    store->SetInt("currentLevelIndex", 3);
    store->SetString("knownRecipes", "[\"soup\"]");
    store->SetFloat("MusicVolume", 0.5f);
    RawDatabase other(file);
    // Another connection sees committed data only, so an empty list proves that the three changes
    // are still in memory.
    EXPECT_EQ(other.Keys(), std::vector<std::string>{});
    EXPECT_EQ(store->PendingChangeCount(), 3u);

    store->EndFrame();
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"MusicVolume", "currentLevelIndex", "knownRecipes"}));
    EXPECT_EQ(store->PendingChangeCount(), 0u);

    store->DeleteKey("knownRecipes");
    store->SetInt("currentLevelIndex", 3);  // unchanged: nothing to write
    // The one pending change is the deletion. Setting a value that is already stored adds nothing,
    // so repeating it every frame costs no write.
    EXPECT_EQ(store->PendingChangeCount(), 1u);
    store->EndFrame();
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"MusicVolume", "currentLevelIndex"}));
}

TEST_F(SqlitePreferenceStoreTest, ClosingSavesWhatTheFrameHasNotYet) {
    {
        auto store = Open();
        store->SetInt("lastLevelTries", 2);
    }
    // Nobody called EndFrame, so the 2 can only have been saved when the store above was destroyed
    // at the end of its scope.
    EXPECT_EQ(Open()->GetInt("lastLevelTries", 0), 2);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    // How many entries the fresh store keeps from the damaged file.
    std::size_t recoveredAtLeast = 0;
    std::size_t recoveredAtMost = 0;
};

// A store holding two entries, closed, then with one byte of its header set to `value`. Closing leaves
// the log beside the file: the damage goes to the file once the log is copied in.
void WithHeaderByte(const std::filesystem::path& path, std::size_t offset, char value) {
    {
        // The inner scope closes the store before the raw connection below works on its file.
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("currentLevelIndex", 6);
        store->SetString("knownRecipes", "[\"soup\"]");
    }
    // Copies the log into the main file and cuts the log to zero length. Without this the entries
    // might be in the log alone, and the byte changed below would sit in a file that lacks them.
    RawDatabase(path).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    std::string bytes = Testing::ReadFile(path);
    // An SQLite header is 100 bytes long, so this guarantees that the offsets used by the cases
    // lie inside the file.
    ASSERT_GT(bytes.size(), 100u);
    bytes[offset] = value;
    Testing::WriteFile(path, bytes);
}

TEST_F(SqlitePreferenceStoreTest, ADamagedFileIsMovedAsideAndWhatStillReadsIsKept) {
    const DamageCase cases[] = {
        {"text file", [](const std::filesystem::path& path) { Testing::WriteFile(path, "GroupId_Key=B\n"); }},
        {"database header followed by garbage",
         [](const std::filesystem::path& path) {
             // The length 16 keeps the zero byte that ends the SQLite signature, so the file looks
             // like a database until its pages are read.
             Testing::WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f'));
         }},
        {"overwritten table page",
         [](const std::filesystem::path& path) {
             {
                 auto store = SqlitePreferenceStore::Open(path);
                 // 300 values of 100 characters are at least 30,000 bytes, enough to fill several
                 // pages of 4096 bytes, so that spoiling one page leaves entries on others.
                 for (int index = 0; index < 300; ++index) {
                     store->SetString("key" + std::to_string(1000 + index), std::string(100, 'v'));
                 }
             }
             RawDatabase(path).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
             std::string bytes = Testing::ReadFile(path);
             ASSERT_GT(bytes.size(), 6u * 4096u);
             // Overwrites bytes 16384 to 20479, the fifth page. Some entries are lost and some
             // remain, hence the bounds 1 and 299.
             std::fill(bytes.begin() + 4 * 4096, bytes.begin() + 5 * 4096, '\x5a');
             Testing::WriteFile(path, bytes);
         },
         1, 299},
        {"database of another program",
         [](const std::filesystem::path& path) {
             RawDatabase other(path);
             // A sound database whose table has the store's name but other columns. It opens
             // without error, so the mismatch has to be noticed from the table itself.
             other.Exec("CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1)");
         }},
        {"empty file", [](const std::filesystem::path& path) { Testing::WriteFile(path, ""); }},
        {"store cut to one byte",
         [](const std::filesystem::path& path) {
             // The first byte of the file is already 'S', so this call changes nothing and merely
             // builds a complete store, which is then cut short. The two cases after the empty
             // file and this one do change a byte: with offset 18 set to 3 both entries can still
             // be read and are kept, with offset 47 set to 9 neither is.
             WithHeaderByte(path, 0, 'S');
             std::filesystem::resize_file(path, 1);
         }},
        {"header forbids writing", [](const std::filesystem::path& path) { WithHeaderByte(path, 18, 3); }, 2,
         2},
        {"unsupported schema format", [](const std::filesystem::path& path) { WithHeaderByte(path, 47, 9); }},
    };
    for (const DamageCase& damageCase : cases) {
        SCOPED_TRACE(damageCase.name);
        // Empties the folder for each case, so that the single moved-aside copy expected below
        // belongs to this round.
        std::filesystem::remove_all(directory.Path());
        std::filesystem::create_directories(directory.Path());
        damageCase.damage(file);
        // Read before Open, which moves the file away and puts a new one in its place.
        std::string damagedBytes = Testing::ReadFile(file);

        CaptureLogSink capture;
        auto store = Open();
        const std::size_t recovered = store->Entries().size();
        EXPECT_GE(recovered, damageCase.recoveredAtLeast);
        EXPECT_LE(recovered, damageCase.recoveredAtMost);
        EXPECT_EQ(store->PendingChangeCount(), 0u) << "the kept entries are saved at once";
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(file.string(), LogLevel::Error));
        // The text stops at "entr" so that it matches both "entry" and "entries".
        EXPECT_TRUE(capture.Contains("with the " + std::to_string(recovered) + " entr", LogLevel::Error));
        std::vector<std::string> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // The name carries a date of eight digits and a time of six, so it changes from one second
        // to the next.
        EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) << moved[0];
        EXPECT_TRUE(capture.Contains(moved[0], LogLevel::Error));
        // Compares inside EXPECT_TRUE so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(Testing::ReadFile(directory.Path() / moved[0]) == damagedBytes)
            << "the moved copy differs";

        store->SetInt("lastLevelTries", 4);
        store->EndFrame();
        EXPECT_FALSE(store->SavesFailing());
        store.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("lastLevelTries", 0), 4);
        // The new entry comes on top of the recovered ones, which shows that these were saved to
        // the new file. The error count stays at 1, so the replacement opens as a sound store.
        EXPECT_EQ(reopened->Entries().size(), recovered + 1);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
}

TEST_F(SqlitePreferenceStoreTest, AStoreWithEveryEntryGoneSaysSo) {
    {
        auto store = Open();
        store->SetInt("currentLevelIndex", 2);
    }
    // Removes the rows through another connection and leaves a valid database with its table.
    // Nothing is damaged, but a player's progress is gone, so the store has to mention it.
    RawDatabase(file).Exec("DELETE FROM prefs");
    CaptureLogSink capture;
    auto store = Open();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("holds no entries", LogLevel::Warning));
}

TEST_F(SqlitePreferenceStoreTest, DamageTwiceInTheSameSecondKeepsBothCopies) {
    Testing::WriteFile(file, "first garbage, well over a header's length of bytes.................");
    // The store returned here is destroyed at once, which releases the file before the next line
    // overwrites it.
    Open();
    Testing::WriteFile(file, "second garbage, well over a header's length of bytes................");
    Open();
    // Names are exact to the second, so both copies can ask for the same one; the second must not
    // replace the first.
    ASSERT_EQ(MovedAside().size(), 2u);
}

TEST_F(SqlitePreferenceStoreTest, UnreadableEntriesAreSkippedWithAWarning) {
    {
        Open();  // creates the table
        RawDatabase other(file);
        // "huge" does not fit an int, "odd" has a type name the store does not know, and "text"
        // claims to be a string but holds a number. That makes three warnings, one per row.
        other.Exec(
            "INSERT INTO prefs VALUES ('good', 'int', 5), ('huge', 'int', 9999999999), "
            "('odd', 'double', 1), ('text', 'string', 12)");
    }
    CaptureLogSink capture;
    auto store = Open();
    EXPECT_EQ(store->Entries(), (std::vector<PreferenceEntry>{{"good", PreferenceType::Int, "5"}}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(capture.Contains("\"huge\"", LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("unknown type \"double\"", LogLevel::Warning));
    // Bad rows alone do not make the file a damaged one, so it stays in place.
    EXPECT_EQ(MovedAside(), std::vector<std::string>{});
}

TEST_F(SqlitePreferenceStoreTest, AnEntryOfAnotherTypeReadsAsTheDefaultWithOneWarning) {
    {
        Open();
        RawDatabase other(file);
        // Unlike the rows in the test above, these agree with their own type, so they load. The
        // mismatch shows only when the game asks for another type.
        other.Exec(
            "INSERT INTO prefs VALUES ('currentLevelIndex', 'string', '3'), ('knownRecipes', 'int', 5)");
    }
    CaptureLogSink capture;
    auto store = Open();
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(store->GetInt("currentLevelIndex", 0), 0);
        EXPECT_EQ(store->GetString("knownRecipes", "[]"), "[]");
    }
    // Four reads but two warnings, one per key, so a read made every frame cannot flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(capture.Contains("\"currentLevelIndex\" holds a string (3), not an int", LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("\"knownRecipes\" holds an int (5), not a string", LogLevel::Warning));
}

TEST_F(SqlitePreferenceStoreTest, ASecondCopyIsRefusedAndTheFirstKeepsItsData) {
    auto first = Open();
    first->SetInt("currentLevelIndex", 7);
    first->EndFrame();
    // Left pending on purpose: the refused opens below must not cost the first store its unsaved
    // change.
    first->SetString("GroupId_Key", "B");

    CaptureLogSink capture;
    try {
        Open();
        FAIL() << "a second open of the same store succeeded";
    } catch (const StoreLockedError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        // The message names the process that holds the store, which here is the test itself.
        EXPECT_NE(std::string(error.what()).find("process " + std::to_string(::getpid())), std::string::npos)
            << error.what();
        EXPECT_EQ(error.File(), file);
    }
    // Tries again from another process, since a lock known only inside this one would not stop a
    // second copy of the game. Code 10 means refused, 11 means the open went through.
    int status = RunInChild([&] {
        try {
            SqlitePreferenceStore::Open(file);
        } catch (const StoreLockedError&) {
            return 10;
        }
        return 11;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 10) << "child status " << status;
    // A locked file is not a damaged one. Treating it so would move the store away from under the
    // process that is using it.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(MovedAside(), std::vector<std::string>{});

    first->SetFloat("MusicVolume", 0.75f);
    first.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("currentLevelIndex", 0), 7);
    EXPECT_EQ(reopened->GetString("GroupId_Key", ""), "B");
    EXPECT_EQ(reopened->GetFloat("MusicVolume", 0.0f), 0.75f);
}

TEST_F(SqlitePreferenceStoreTest, SavedValuesSurviveTheProcessBeingKilled) {
    int status = RunInChild([&] {
        auto store = SqlitePreferenceStore::Open(file);
        store->SetInt("currentLevelIndex", 12);
        store->SetFloat("SfxVolume", 0.1f);
        store->SetString("knownRecipes", "[\"bread\",\"jam\"]");
        if (!store->Flush()) {
            return 3;
        }
        store->SetInt("lastLevelTries", 5);  // saved by the frame, not flushed
        // Killing the process does not discard what it has already handed to the operating system,
        // so this commit survives without a flush. SIGKILL cannot be caught, so no destructor gets
        // the chance to save anything.
        store->EndFrame();
        ::kill(::getpid(), SIGKILL);
        return 4;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    CaptureLogSink capture;
    auto store = Open();
    EXPECT_EQ(store->GetInt("currentLevelIndex", 0), 12);
    EXPECT_EQ(store->GetFloat("SfxVolume", 0.0f), 0.1f);
    EXPECT_EQ(store->GetString("knownRecipes", ""), "[\"bread\",\"jam\"]");
    EXPECT_EQ(store->GetInt("lastLevelTries", 0), 5);
    // The log left by the killed process is picked up as part of a normal open and must not be
    // reported as damage.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// Whether, in `operations`, the last write to `name` is followed by a sync of it.
bool LastWriteSynced(const std::vector<std::string>& operations, const std::string& name) {
    // Searching backwards finds the last write first, and the range from rbegin to it then holds
    // just the operations that came later. For "write f", "sync f" the sync is in that range and
    // the result is true; for "sync f", "write f" the range is empty and the result is false.
    // Without any write the result is false too.
    const auto lastWrite = std::find(operations.rbegin(), operations.rend(), "write " + name);
    return lastWrite != operations.rend() &&
           std::find(operations.rbegin(), lastWrite, "sync " + name) != lastWrite;
}

TEST_F(SqlitePreferenceStoreTest, FlushReturnsOnceEveryCommitIsOnTheDisk) {
    // Set up before the store opens, so that the operations on its files are recorded.
    Testing::DiskOperationLog disk;
    auto store = Open();
    store->SetInt("currentLevelIndex", 4);
    store->EndFrame();
    EXPECT_FALSE(LastWriteSynced(disk.Operations(), "prefs.db-wal")) << "a frame's save waits for no disk";

    store->SetString("knownRecipes", "[\"soup\"]");
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(LastWriteSynced(disk.Operations(), "prefs.db-wal")) << "with a change pending";

    store->SetInt("lastLevelTries", 2);
    store->EndFrame();
    // Nothing is pending here, but the frame's commit has not been synced yet. A Flush that
    // returned early because it had no changes to write would break its promise.
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(LastWriteSynced(disk.Operations(), "prefs.db-wal")) << "with the frame's save made";
}

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsLoggedOnceKeptAndRetried) {
    auto store = Open();
    RawDatabase other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"),
              SQLITE_OK);  // holds the write lock, as a full disk would fail writes

    CaptureLogSink capture;
    store->SetInt("currentLevelIndex", 3);
    for (int frame = 0; frame < 20; ++frame) {
        // The lock makes the save fail, but the log gets one error and not one per frame.
        store->EndFrame();
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("could not save", LogLevel::Error));
    EXPECT_TRUE(capture.Contains(file.string(), LogLevel::Error));
    // The value reads as set although it is not in the file, and it stays pending, so a failed
    // save loses nothing while the store lives.
    EXPECT_EQ(store->GetInt("currentLevelIndex", 0), 3);
    EXPECT_EQ(store->PendingChangeCount(), 1u);
    // Flush is an explicit request, so it reports the failure to its caller and logs it again,
    // which brings the count to 2.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // EndFrame need not try again on every frame after a failure, so the loop allows up to 200
    // frames for the retry.
    for (int frame = 0; frame < 200 && store->PendingChangeCount() > 0; ++frame) {
        store->EndFrame();
    }
    EXPECT_EQ(store->PendingChangeCount(), 0u);
    EXPECT_TRUE(capture.Contains("saved the pending changes", LogLevel::Info));
    EXPECT_EQ(other.Keys(), std::vector<std::string>{"currentLevelIndex"});
}

TEST_F(SqlitePreferenceStoreTest, AFullDiskKeepsTheChangesInMemoryAndSavesThemOnceThereIsRoom) {
    auto store = Open();
    store->SetInt("currentLevelIndex", 1);
    store->EndFrame();
    CaptureLogSink capture;
    {
        // Makes file writes fail until the end of this scope, where the limit is lifted and the
        // frames below find room again.
        Testing::FileSizeLimit full(0);
        store->SetInt("currentLevelIndex", 2);
        store->SetString("knownRecipes", std::string(5000, 'x'));
        // 300 frames leave time for retries that fail as well, and still only one error may be
        // logged.
        for (int frame = 0; frame < 300; ++frame) {
            store->EndFrame();
        }
        EXPECT_TRUE(store->SavesFailing());
        EXPECT_EQ(store->PendingChangeCount(), 2u);
        EXPECT_EQ(store->GetInt("currentLevelIndex", 0), 2);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
    for (int frame = 0; frame < 200 && store->SavesFailing(); ++frame) {
        store->EndFrame();
    }
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_EQ(store->PendingChangeCount(), 0u);
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("currentLevelIndex", 0), 2);
    // The long string arrives whole, so a save that was cut off by the limit left no partial value
    // behind.
    EXPECT_EQ(reopened->GetString("knownRecipes", "").size(), 5000u);
}

TEST_F(SqlitePreferenceStoreTest, TheWriteAheadLogStaysSmallOverALongSession) {
    auto store = Open();
    std::filesystem::path log = file;
    log += "-wal";
    // A burst of 400 frames with changes, then play goes on at a frame's pace. Without checkpoints the
    // log would keep every commit: some 5 MB.
    int frame = 0;
    const auto playFrame = [&] {
        // The length runs from 2000 to 2499 and changes with every frame, so each frame has a real
        // change to commit; an unchanged value would write nothing.
        store->SetString("knownRecipes", std::string(2000 + frame % 500, 'r'));
        store->SetInt("lastLevelTries", frame++);
        store->EndFrame();
    };
    while (frame < 400) {
        playFrame();
    }
    // The pause leaves time between frames for the log to be brought back to size. With 500 rounds
    // of 16 ms the loop sleeps about 8 seconds at most, and it stops as soon as the log is down to
    // 40 KB.
    for (int paced = 0; paced < 500 && std::filesystem::file_size(log) > 40u * 1024u; ++paced) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        playFrame();
    }
    EXPECT_LE(std::filesystem::file_size(log), 40u * 1024u);
    store.reset();
    // The counter was raised after its value was stored, so the last saved number is one less.
    // Shrinking the log must not have dropped the latest commits.
    EXPECT_EQ(Open()->GetInt("lastLevelTries", 0), frame - 1);
}

TEST_F(SqlitePreferenceStoreTest, AStoreThatCannotBeCreatedSaysWhereAndTouchesNothing) {
    // The parent folder does not exist and the store does not create it; the second path is taken
    // by a folder.
    std::filesystem::path missingFolder = directory.Path() / "missing" / "prefs.db";
    std::filesystem::path folder = directory.Path() / "folder.db";
    std::filesystem::create_directories(folder);
    for (const std::filesystem::path& path : {missingFolder, folder}) {
        SCOPED_TRACE(path.string());
        try {
            SqlitePreferenceStore::Open(path);
            FAIL() << "opened " << path;
        } catch (const StoreOpenError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    // A folder in the way is an error to report, not a damaged store, so it must be neither moved
    // aside nor replaced.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(MovedAside(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Platform
