/*
 * Checks that progress within a level is stored as it is earned and comes back when the level is
 * built again. A RecordedLevel restores its state from the preferences, builds the model from that
 * state and connects a recorder to the model's inventory, table, quests and messenger. The tests
 * cook through the model and then read the stored text, or build a second RecordedLevel over the
 * same preferences to stand for the next run.
 */
#include "game/misc/level_state_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"

namespace Game::Misc {
namespace {

using Settings::IIngredient;

// The model of one level as the scene scope builds it: from the restored state, with its recorder.
struct RecordedLevel {
    // The profile numbers levels from 1 and the stored state from 0, so level 1 is restored and
    // saved as levelIndex 0.
    RecordedLevel(const Testing::Catalog& catalog, PlayerProfile& profile,
                  Platform::IPreferenceStore& preferences, Testing::FrameDriver& frames)
        : state(LevelState::Restore(preferences, catalog.ingredients, *profile.CurrentLevel(),
                                    profile.CurrentLevelNum() - 1)),
          model(catalog, profile, preferences, frames, &state),
          recorder(preferences, profile, catalog.ingredients, model.inventory, model.table, model.quests,
                   model.levelMessenger) {}

    // Must stay in this order: the model receives a pointer to the state, and the recorder is
    // given parts of the model. Members are initialized in order of declaration, whatever order
    // the constructor lists them in.
    LevelState state;
    Testing::LevelScope model;
    LevelStateRecorder recorder;
};

struct LevelStateRecorderTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog =
        Testing::MakeCatalog(/*delayBeforeRecipeShow=*/0.3f, /*delayBeforeLevelCompleteShow=*/0.5f);
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    PlayerProfile profile{catalog->levels, preferences};

    // The fallback "absent" tells a missing key apart from a stored state.
    std::string Stored() const { return preferences.GetString(LevelState::LEVEL_STATE_KEY, "absent"); }

    // Fills the table, cooks and confirms, as the views do.
    void Cook(RecordedLevel& level, const std::vector<const char*>& ids) {
        int cell = 0;
        for (const char* id : ids) {
            const IIngredient* item = catalog->Item(id);
            // Only ingredients move the cell on, so water, tomato, knife puts water in cell 0,
            // tomato in cell 1 and the knife in the tool's place.
            ASSERT_TRUE(level.model.table.PutIngredient(item, item->IsTool() ? 0 : cell++));
        }
        level.model.tasks.Start(level.model.table.Cook());
        for (int frame = 0; !level.model.table.ConfirmationWaiting().Value(); ++frame) {
            // A failed ASSERT leaves just this helper; the calling test goes on with its next
            // line.
            ASSERT_LT(frame, 600) << "cooking never finished";
            frames.Frame();
        }
        level.model.table.ConfirmCooking();
    }
    void Acknowledge(RecordedLevel& level) {
        // Slightly longer than the 0.3 s delay before a new recipe is shown, so the announcement
        // is out before it is acknowledged. The frame afterwards lets the recipe's use be
        // reported.
        frames.RunFor(0.35);
        level.model.library.ConfirmRecipeResearching();
        frames.Frame();
    }
    static void Take(RecordedLevel& level) {
        // A trash result is passed on as well; the inventory refuses it, so taking trash just
        // clears the table.
        level.model.inventory.AppendIngredient(level.model.table.Result().Value());
        level.model.table.Clear();
    }
};

TEST_F(LevelStateRecorderTest, EveryResultAndGoalIsStoredInTheFrameItHappens) {
    RecordedLevel level(*catalog, profile, preferences, frames);
    EXPECT_EQ(Stored(), "absent");  // nothing earned yet

    Cook(level, {"water", "tomato", "knife"});  // trash earns nothing
    Take(level);
    EXPECT_EQ(Stored(), "absent");

    // The result counts as the inventory's as soon as the table shows it, before it is taken and
    // before the new recipe is acknowledged.
    Cook(level, {"tomato", "onion", "knife"});
    // The five start items in the level's order. The stored text is compared exactly, so the order
    // of keys and ids is part of what is checked.
    const std::string start = R"("tomato","onion","water","knife","pot")";
    // Salad is in the stored inventory right after the confirmation, but its goal is still open,
    // because the goal waits for the acknowledgement.
    EXPECT_EQ(Stored(), R"({"finishedGoals":[],"inventory":[)" + start + R"(,"salad"],"levelIndex":0})");
    Acknowledge(level);
    EXPECT_EQ(Stored(),
              R"({"finishedGoals":["salad"],"inventory":[)" + start + R"(,"salad"],"levelIndex":0})");
    Take(level);
    // Five start items plus one salad: taking the result does not record it a second time.
    EXPECT_EQ(level.recorder.State().inventory.size(), 6u);

    Cook(level, {"water", "onion", "pot"});
    Acknowledge(level);
    EXPECT_EQ(Stored(), R"({"finishedGoals":["salad","soup"],"inventory":[)" + start +
                            R"(,"salad","soup"],"levelIndex":0})");

    // Confirming the level-completed window ends the level's state for good.
    level.model.levelMessenger.RaiseEvent(Events::Level::AfterResultShowEvent(1));
    // Taking the soup afterwards changes the inventory, yet the key must stay absent, or a
    // finished level would be resumed.
    EXPECT_EQ(Stored(), "absent");
    Take(level);
    EXPECT_EQ(Stored(), "absent");
}

TEST_F(LevelStateRecorderTest, AResumedLevelShowsAndKeepsWhatWasEarned) {
    {
        // The inner block destroys this level before the next one is built, so the preferences
        // alone carry its progress across.
        RecordedLevel first(*catalog, profile, preferences, frames);
        Cook(first, {"tomato", "onion", "knife"});
        Acknowledge(first);
        // Left without taking the result: the run ends here.
        first.model.tasks.End();
    }
    RecordedLevel resumed(*catalog, profile, preferences, frames);
    Testing::LevelEventLog log(resumed.model.levelMessenger);
    std::vector<std::string> inventory;
    for (const IIngredient* item : resumed.model.inventory.Contents()) {
        inventory.push_back(item->Id());
    }
    // Salad was shown on the table but not taken, and it still comes back as part of the
    // inventory.
    EXPECT_EQ(inventory, (std::vector<std::string>{"tomato", "onion", "water", "knife", "pot", "salad"}));
    EXPECT_TRUE(resumed.model.quests.IsCompleted("salad"));
    EXPECT_FALSE(resumed.model.quests.IsCompleted("soup"));
    // The recorder starts from the restored state, so salad and its finished goal are kept in what
    // it stores next.
    EXPECT_EQ(resumed.recorder.State(), resumed.state);

    // The last goal completes the level as usual.
    Cook(resumed, {"water", "onion", "pot"});
    frames.RunFor(0.6);
    // The 0.6 s run past the 0.3 s announcement delay, but the goal waits for the acknowledgement,
    // so no use is reported yet.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched soup"}));
    resumed.model.library.ConfirmRecipeResearching();
    frames.RunFor(0.6);
    // After the acknowledgement soup completes the last goal, since salad was restored as done.
    // "completed 1" follows "before 1" after the 0.5 s delay, which the 0.6 s cover.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"researched soup", "used soup", "before 1", "completed 1"}));
}

}  // namespace
}  // namespace Game::Misc
