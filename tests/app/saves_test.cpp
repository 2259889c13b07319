/*
 * Saves whole objects through Saves into temporary folders, loads them back, and checks the
 * outcome when the name, the type, the bytes or the disk is wrong. An ordinary save becomes a .dat
 * file in the data folder, a resource save a .bytes file in the resource folder. A file that does
 * not exist loads as nullopt, while one that cannot be used throws SaveError. The record type
 * describes its own fields through a writer and a reader.
 */
#include "app/saves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/save_error.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/storage_test_support.h"

namespace {

using Platform::Testing::ReadFile;
using Platform::Testing::TempDirectory;
using Platform::Testing::WriteFile;

// A record of the game's own, saved field by field.
struct PantrySnapshot {
    // Stored with the data and compared on loading, so a changed name makes files saved under the
    // old one fail to load.
    static constexpr std::string_view SAVE_TYPE_NAME = "PantrySnapshot";

    std::string owner;
    std::int32_t level = 0;
    double score = 0.0;
    bool tutorialDone = false;
    std::vector<std::string> shelf;
    std::map<std::string, std::int64_t> counts;

    void WriteTo(SaveWriter& writer) const {
        writer.Write(owner);
        writer.Write(level);
        writer.Write(score);
        writer.Write(tutorialDone);
        writer.Write(shelf);
        writer.Write(counts);
    }
    // Has to mirror WriteTo in order and types, since the writer is given bare values without
    // field names.
    static PantrySnapshot ReadFrom(SaveReader& reader) {
        PantrySnapshot snapshot;
        snapshot.owner = reader.Read<std::string>();
        snapshot.level = reader.Read<std::int32_t>();
        snapshot.score = reader.Read<double>();
        snapshot.tutorialDone = reader.Read<bool>();
        snapshot.shelf = reader.Read<std::vector<std::string>>();
        snapshot.counts = reader.Read<std::map<std::string, std::int64_t>>();
        return snapshot;
    }
    // Compares all fields, so one left out of writing or reading shows up in the round trip if its
    // value differs from the default.
    bool operator==(const PantrySnapshot&) const = default;
};

struct SavesFilesTest : ::testing::Test {
    TempDirectory data;
    TempDirectory resources;
    Platform::MemoryPreferenceStore store;
    Platform::Clock clock;
    Saves saves{store, clock, SaveLocations{data.Path(), resources.Path() / "Resources", {"pantrylab.log"}},
                "1.0"};
    // Includes an empty string between two others, a negative count and 1 << 40, which does not
    // fit in 32 bits.
    PantrySnapshot snapshot{
        "Ada", 7, 12.5, true, {"flour", "", "sugar"}, {{"eggs", -3}, {"jars", 1LL << 40}}};
};

TEST_F(SavesFilesTest, SavedObjectsLoadBackFromTheDataFolder) {
    saves.Save("pantry", snapshot);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "pantry.dat"));
    EXPECT_EQ(saves.Load<PantrySnapshot>("pantry"), snapshot);

    saves.Save("pantry", PantrySnapshot{});  // replaces the file as a whole
    EXPECT_EQ(saves.Load<PantrySnapshot>("pantry"), PantrySnapshot{});
    // No file under a temporary name may remain beside the finished one.
    EXPECT_EQ(data.FileNames(), std::vector<std::string>{"pantry.dat"});

    EXPECT_EQ(saves.Load<PantrySnapshot>("never_saved"), std::nullopt);
}

TEST_F(SavesFilesTest, AFolderLeftUnderTheTemporaryNameDoesNotBlockSaving) {
    // A folder with content can neither be opened as a file nor removed by a plain delete, so the
    // save has to clear it with everything inside.
    std::filesystem::create_directories(data.Path() / "pantry.dat.tmp" / "inside");
    WriteFile(data.Path() / "pantry.dat.tmp" / "inside" / "stray", "x");
    saves.Save("pantry", snapshot);
    EXPECT_EQ(saves.Load<PantrySnapshot>("pantry"), snapshot);
    EXPECT_EQ(data.FileNames(), std::vector<std::string>{"pantry.dat"});
}

TEST_F(SavesFilesTest, ASaveThatCannotBeWrittenKeepsTheOldFileWhole) {
    saves.Save("pantry", snapshot);
    {
        // With a limit of zero bytes the new content cannot be written. The old file survives only
        // if it is not touched before the new one is complete. The inner block confines the limit
        // to this save.
        Platform::Testing::FileSizeLimit full(0);
        EXPECT_THROW(saves.Save("pantry", PantrySnapshot{}), SaveError);
    }
    EXPECT_EQ(saves.Load<PantrySnapshot>("pantry"), snapshot);
    EXPECT_EQ(data.FileNames(), std::vector<std::string>{"pantry.dat"});
}

TEST_F(SavesFilesTest, ResourcesAreWrittenBesideTheGameAndLoadedFromThere) {
    saves.Save("starter_pantry", snapshot, /*fromResources=*/true);
    EXPECT_TRUE(std::filesystem::exists(resources.Path() / "Resources" / "starter_pantry.bytes"));
    EXPECT_EQ(saves.LoadFromResources<PantrySnapshot>("starter_pantry"), snapshot);
    EXPECT_EQ(saves.LoadFromResources<PantrySnapshot>("missing"), std::nullopt);
    // The two folders are separate: a name saved as a resource is not found among the ordinary
    // saves.
    EXPECT_EQ(saves.Load<PantrySnapshot>("starter_pantry"), std::nullopt);
}

TEST_F(SavesFilesTest, LoadingAsAnotherTypeIsAnError) {
    saves.Save("pantry", snapshot);
    saves.Save("level", std::int32_t{3});
    try {
        (void)saves.Load<std::vector<std::string>>("pantry");
        FAIL() << "loaded a PantrySnapshot as a list";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.File(), data.Path() / "pantry.dat");
        EXPECT_NE(std::string(error.what()).find("\"PantrySnapshot\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("\"list<string>\""), std::string::npos) << error.what();
    }
    // Integer widths have to match exactly; a stored 32-bit value is not widened to 64 bits.
    EXPECT_THROW((void)saves.Load<std::int64_t>("level"), SaveError);
    EXPECT_EQ(saves.Load<std::int32_t>("level"), 3);
}

TEST_F(SavesFilesTest, DamagedFilesAreReportedNotLoaded) {
    saves.Save("pantry", snapshot);
    const std::string bytes = ReadFile(data.Path() / "pantry.dat");
    // One byte too few and one too many are both refused, so a readable beginning is not enough to
    // accept a file.
    for (const std::string& damaged :
         {std::string(), std::string("not a save"), bytes.substr(0, bytes.size() - 1), bytes + "x",
          std::string(bytes).replace(4, 1, "\x07")}) {
        SCOPED_TRACE(damaged.size());
        WriteFile(data.Path() / "pantry.dat", damaged);
        EXPECT_THROW((void)saves.Load<PantrySnapshot>("pantry"), SaveError);
    }
}

TEST_F(SavesFilesTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // "x..y" would not leave the folder, yet it is refused as well, and so is the backslash,
    // whatever the platform's separator.
    for (const char* name : {"", "../outside", "..", "a/b", "/etc/passwd", "a\\b", "x..y"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(saves.Save(name, snapshot), std::invalid_argument);
        EXPECT_THROW((void)saves.Load<PantrySnapshot>(name), std::invalid_argument);
        EXPECT_THROW((void)saves.LoadFromResources<PantrySnapshot>(name), std::invalid_argument);
    }
    // The length 3 keeps the null byte in the name; as a plain literal it would end after "a" and
    // be an ordinary name.
    EXPECT_THROW(saves.Save(std::string("a\0b", 3), snapshot), std::invalid_argument);
    EXPECT_EQ(data.FileNames(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "outside.dat"));
}

TEST_F(SavesFilesTest, DeleteAllWipesEntriesAndTheFilesDirectlyInTheDataFolder) {
    store.SetInt("currentLevelIndex", 4);
    saves.CurrentLevel().SetValue(9);
    saves.Save("pantry", snapshot);
    WriteFile(data.Path() / "notes.txt", "x");
    WriteFile(data.Path() / "pantrylab.log", "log line");
    WriteFile(data.Path() / "prefs.db", "database");
    WriteFile(data.Path() / "prefs.db-wal", "wal");
    std::filesystem::create_directories(data.Path() / "queue");
    WriteFile(data.Path() / "queue" / "batch.json", "[]");

    saves.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    // pantry.dat and notes.txt are gone, so files not written by Saves are removed too. The log
    // named in the save locations stays, and so do the database files, although the entries have
    // been emptied through the store.
    EXPECT_EQ(data.FileNames(),
              (std::vector<std::string>{"pantrylab.log", "prefs.db", "prefs.db-wal", "queue"}));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "queue" / "batch.json"));
    EXPECT_EQ(saves.CurrentLevel().Value(), 9);  // cached until the next run
}

}  // namespace
