/*
 * Checks how a level in progress is written as JSON text and picked up again. The fixture joins
 * the small test catalog with an in-memory preference store; the restore tests put text under the
 * state's key, or leave it out, then call Restore and compare the result with the stored or the
 * fresh state. They also read the captured log and the key itself, because dropping a state has to
 * leave one warning and no stored text behind.
 */
#include "game/misc/level_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/core/log.h"

namespace Game::Misc {
namespace {

// Members are built in declaration order: the two level references point into the catalog, so it
// has to stay above them. googletest makes a new fixture for each test, so the preferences start
// empty.
struct LevelStateTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog = Testing::MakeCatalog();
    Platform::MemoryPreferenceStore preferences;
    // GetLevel counts from 1 while a state's levelIndex counts from 0, so level1 goes with index 0
    // and level2 with index 1.
    const Settings::LevelSettings& level1 = *catalog->levels.GetLevel(1);
    const Settings::LevelSettings& level2 = *catalog->levels.GetLevel(2);

    LevelState Restore(const Settings::LevelSettings& level, int levelIndex) {
        return LevelState::Restore(preferences, catalog->ingredients, level, levelIndex);
    }
};

TEST_F(LevelStateTest, TheStoredTextIsCompactJsonThatReadsBack) {
    const LevelState state{1, {"sauce"}, {"tomato", "salt", "pot", "sauce"}};
    // The text is compared exactly: keys in alphabetical order and no spaces, although the
    // initializer above gives the level index first.
    EXPECT_EQ(state.ToJson(),
              R"({"finishedGoals":["sauce"],"inventory":["tomato","salt","pot","sauce"],"levelIndex":1})");
    EXPECT_EQ(LevelState::FromJson(state.ToJson()), state);

    // Bad text has to give no value at all, not a partly filled state. 4294967296 is 2^32: cut
    // down to 32 bits it would become 0 and pass for the first level.
    for (const char* text :
         {"", "[]", "{}", "not json", R"({"levelIndex":1,"finishedGoals":[],"inventory":[1]})",
          R"({"levelIndex":-1,"finishedGoals":[],"inventory":[]})",
          R"({"levelIndex":1.5,"finishedGoals":[],"inventory":[]})",
          R"({"levelIndex":1,"finishedGoals":"soup","inventory":[]})",
          R"({"levelIndex":1,"finishedGoals":[],"inventory":[],"extra":0})",
          R"({"levelIndex":4294967296,"finishedGoals":[],"inventory":[]})"}) {
        EXPECT_FALSE(LevelState::FromJson(text).has_value()) << text;
    }
}

TEST_F(LevelStateTest, WithNothingStoredTheLevelStartsFromItsStartItems) {
    Platform::CaptureLogSink log;
    EXPECT_EQ(Restore(level1, 0), (LevelState{0, {}, level1.StartIngredientIds()}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LevelStateTest, AStateThatFitsTheLevelIsResumedAsStored) {
    // Level 2's start holds an id the catalog lacks; the inventory never had it.
    const LevelState stored{1, {"sauce"}, {"tomato", "salt", "pot", "sauce"}};
    preferences.SetString(LevelState::LEVEL_STATE_KEY, stored.ToJson());
    Platform::CaptureLogSink log;
    EXPECT_EQ(Restore(level2, 1), stored);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(preferences.HasKey(LevelState::LEVEL_STATE_KEY));
}

TEST_F(LevelStateTest, AStateThatNoLongerFitsIsDroppedWithOneWarning) {
    struct Case {
        std::string stored;
        std::string reason;
    };
    // Level 1's complete start items, spliced into most cases so that each breaks just one rule.
    const std::string start = R"("tomato","onion","water","knife","pot")";
    const std::vector<Case> cases{
        {"{broken", "is not a level state (stored text: {broken)"},
        {R"({"finishedGoals":[],"inventory":[)" + start + R"(],"levelIndex":1})",
         "belongs to level 2, not to level 1"},
        {R"({"finishedGoals":[],"inventory":[)" + start + R"(,"caviar"],"levelIndex":0})",
         "holds 'caviar', which is no inventory item of the catalog"},
        {R"({"finishedGoals":[],"inventory":[)" + start + R"(,"trash"],"levelIndex":0})",
         "holds 'trash', which is no inventory item of the catalog"},
        {R"({"finishedGoals":[],"inventory":[)" + start + R"(,"salad","salad"],"levelIndex":0})",
         "holds 'salad' twice"},
        {R"({"finishedGoals":[],"inventory":["tomato","onion","knife","pot"],"levelIndex":0})",
         "lacks the level's start item 'water'"},
        {R"({"finishedGoals":["sauce"],"inventory":[)" + start + R"(],"levelIndex":0})",
         "names 'sauce' as a reached goal, which is no goal of level 1"},
    };
    for (const Case& c : cases) {
        // Stored anew in each round, since the restore before it removed the key.
        preferences.SetString(LevelState::LEVEL_STATE_KEY, c.stored);
        Platform::CaptureLogSink log;
        EXPECT_EQ(Restore(level1, 0), LevelState::Fresh(level1, 0)) << c.stored;
        // An assertion that stops the test, because the next checks index the first entry.
        ASSERT_EQ(log.Entries().size(), 1u) << c.stored;
        EXPECT_EQ(log.Entries()[0].level, Platform::LogLevel::Warning);
        EXPECT_EQ(log.Entries()[0].message,
                  "LevelState: the stored \"levelState\" " + c.reason + "; level 1 starts fresh");
        EXPECT_FALSE(preferences.HasKey(LevelState::LEVEL_STATE_KEY)) << c.stored;
    }
}

}  // namespace
}  // namespace Game::Misc
