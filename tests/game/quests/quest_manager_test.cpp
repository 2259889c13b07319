/*
 * Checks how used recipes are counted as level goals and how reaching the last one completes the
 * level. The tests raise recipe events on a messenger, let the frame driver advance game time, and
 * compare the lines an event log wrote. Completion goes through the task scope and comes 0.5 s
 * after the last goal, so the checks are placed just before and just after that moment. Restored
 * goals take a second path: they count without being announced, and a level they fill completely
 * waits until the start of play is confirmed.
 */
#include "game/quests/quest_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/core/log.h"
#include "platform/reactive/subscription.h"

namespace Game::Quests {
namespace {

// The members depend on each other in declaration order: the task scope needs the scheduler inside
// the frame driver, so the driver has to be built first and destroyed last of the two.
struct QuestManagerTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog =
        Testing::MakeCatalog(/*delayBeforeRecipeShow=*/0.0f, /*delayBeforeLevelCompleteShow=*/0.5f);
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    Platform::TaskScope tasks{frames.scheduler};
    Events::Level::LevelMessenger messenger;

    // Raises the event directly, so a test can report a recipe as used without a cooking table or
    // a library.
    void Use(const char* recipeId) {
        messenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe(recipeId)));
    }
};

TEST_F(QuestManagerTest, EachGoalCountsOnceAndTheLastCompletesTheLevelAfterTheDelay) {
    Misc::PlayerProfile profile(catalog->levels, preferences);
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    Testing::LevelEventLog log(messenger);
    std::vector<std::string> completed;
    Platform::Subscription goals =
        quests.QuestCompleted().Subscribe([&](const std::string& id) { completed.push_back(id); });

    Use("salad");
    Use("salad");
    Use("sauce");  // not a goal of this level
    EXPECT_EQ(completed, (std::vector<std::string>{"salad"}));
    // Four times the completion delay, with soup still open: one reached goal of two must not
    // start the countdown, however often it is used.
    frames.RunFor(2.0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used salad", "used salad", "used sauce"}));

    Use("soup");
    EXPECT_EQ(completed, (std::vector<std::string>{"salad", "soup"}));
    // 0.45 s is just short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and
    // past it.
    frames.RunFor(0.45);
    EXPECT_EQ(log.lines.back(), "used soup");
    frames.RunFor(0.1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used salad", "used salad", "used sauce", "used soup",
                                                   "before 1", "completed 1"}));
    EXPECT_EQ(log.completedLevel, catalog->levels.GetLevel(1));

    Use("soup");  // no way back from completed
    frames.RunFor(1.0);
    // Six lines from before plus the new "used soup" make seven: no second "before 1" or
    // "completed 1" follows.
    EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(QuestManagerTest, GoalsListKeepsTheLevelOrderIncludingReachedGoals) {
    Misc::PlayerProfile profile(catalog->levels, preferences);
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    Use("soup");
    const std::vector<const Settings::IIngredient*> expected = {catalog->Item("salad"),
                                                                catalog->Item("soup")};
    // Soup was reached and salad was not, yet both stay listed, in the order the level names them.
    EXPECT_EQ(quests.GetLevelGoal(), expected);
    EXPECT_TRUE(quests.IsCompleted("soup"));
    EXPECT_FALSE(quests.IsCompleted("salad"));
}

TEST_F(QuestManagerTest, AMissingGoalIsLoggedOnceAndDoesNotBlockCompletion) {
    preferences.SetInt("currentLevelIndex", 1);  // level 2: sauce and a missing id
    Misc::PlayerProfile profile(catalog->levels, preferences);
    // The sink has to exist before the manager, whose constructor logs the unknown goal id.
    Platform::CaptureLogSink capture;
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, Platform::LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].message, "Incorrect ingredient id: missing");
    // The unknown id is left out of the goals, so sauce alone is enough to complete level 2 below.
    EXPECT_EQ(quests.GetLevelGoal().size(), 1u);

    Testing::LevelEventLog log(messenger);
    Use("sauce");
    frames.RunFor(0.6);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used sauce", "before 2", "completed 2"}));
}

TEST_F(QuestManagerTest, StartLevelAnnouncesTheCurrentLevelNumber) {
    preferences.SetInt("currentLevelIndex", 1);
    Misc::PlayerProfile profile(catalog->levels, preferences);
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    Testing::LevelEventLog log(messenger);
    quests.StartLevel();
    // The event carries the level number, not the stored index: index 1 is announced as 2.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"started 2"}));
}

TEST_F(QuestManagerTest, RestoredGoalsCountSilentlyAndAFullyReachedLevelCompletesOnceStarted) {
    Misc::PlayerProfile profile(catalog->levels, preferences);
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    Testing::LevelEventLog log(messenger);
    std::vector<std::string> emitted;
    Platform::Subscription goals =
        quests.QuestCompleted().Subscribe([&](const std::string& id) { emitted.push_back(id); });

    const std::vector<std::string> partly{"soup", "sauce"};  // sauce is no goal here
    quests.RestoreCompletedGoals(partly);
    EXPECT_TRUE(quests.IsCompleted("soup"));
    Use("soup");  // counts once, restored or not
    frames.RunFor(1.0);
    // A full second has passed with salad still open, so the restored soup and its repeated use
    // add up to one goal, not two.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used soup"}));

    // Every goal reached before: the level completes after the start of play, not while the start
    // window still asks for it.
    const std::vector<std::string> all{"salad", "soup"};
    // Adds salad to the soup restored earlier. All goals are now reached, but the game start is
    // not confirmed, so the second that follows brings no event.
    quests.RestoreCompletedGoals(all);
    frames.RunFor(1.0);
    EXPECT_EQ(log.lines.size(), 1u);
    profile.ConfirmGameStart();
    // The 0.5 s delay runs from here, not from the restore: after 0.45 s there is only "started
    // 1", after 0.55 s the level is complete.
    quests.StartLevel();
    frames.RunFor(0.45);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used soup", "started 1"}));
    frames.RunFor(0.1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"used soup", "started 1", "before 1", "completed 1"}));
    // Neither the restored goals nor the later use of soup may reach listeners as newly completed.
    EXPECT_TRUE(emitted.empty());
}

TEST_F(QuestManagerTest, AFullyReachedLevelRestoredAfterTheStartCompletesAtOnce) {
    Misc::PlayerProfile profile(catalog->levels, preferences);
    // Confirmed before the restore, so the restore itself sets off the completion and StartLevel
    // is not needed.
    profile.ConfirmGameStart();
    QuestManager quests(messenger, catalog->levels, catalog->ingredients, profile, catalog->settings, tasks);
    Testing::LevelEventLog log(messenger);
    const std::vector<std::string> all{"salad", "soup"};
    quests.RestoreCompletedGoals(all);
    // "At once" still includes the 0.5 s delay, which 0.55 s just covers.
    frames.RunFor(0.55);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"before 1", "completed 1"}));
}

}  // namespace
}  // namespace Game::Quests
