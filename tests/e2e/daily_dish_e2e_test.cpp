// The daily dish and the free kitchen, played on the whole game through pointer gestures: the header's
// daily button, the ending's "Free kitchen" choice, and the bot cooking what they ask for.
#include <gtest/gtest.h>

#include <string>

#include "e2e/play_field_player.h"
#include "game/daily/daily_dish.h"
#include "game/misc/free_kitchen.h"
#include "game/misc/level_state.h"
#include "game/quests/quest_manager.h"
#include "game/ui/game_header.h"
#include "game/ui/level_completed_window.h"
#include "platform/core/log.h"

namespace Game::Testing {
namespace {

// Both tests start the whole game, switch the profile to another play mode through the screen or
// the bot, and let the bot cook the goals of that mode. The outcome is then read from the profile,
// the stored preferences and the captured log. The log sink is created before the game starts, and
// a bot needs a running game to be attached to.
TEST(DailyDishE2eTest, TheHeaderButtonPlaysTodaysDishWhichIsStoredAsDoneAndPlayReturnsToTheLevel) {
    Platform::CaptureLogSink log;
    PlayFieldPlayer player;
    // The index is zero-based, so this is level 3, the number used in the checks below.
    player.Launch(2);
    E2eInstallation& game = player.game;
    auto& dailyDish = game.FromScene<Daily::DailyDish>();
    auto& profile = game.FromScene<Misc::PlayerProfile>();
    auto& preferences = game.FromScene<Platform::IPreferenceStore>();
    // Kept to compare after the dish is done: playing it must leave the level's saved state as it
    // was.
    const std::string levelState = preferences.GetString(Misc::LevelState::LEVEL_STATE_KEY, "");
    const Daily::CalendarDate today = dailyDish.Today();
    // The streak of 1 expected below depends on starting with nothing done for today.
    ASSERT_FALSE(dailyDish.Progress().IsDone(today));
    const auto* header = player.Screen().Find<Ui::GameHeader>();
    ASSERT_NE(header, nullptr);
    player.TapAndLift(player.ClickPoint(header->DailyButton()->GetSceneObject()));

    ASSERT_EQ(profile.Mode(), Misc::PlayMode::DailyDish);
    const Daily::GeneratedLevel* dish = dailyDish.TodaysDish(*game.app->Content().levels.GetLevel(3));
    ASSERT_NE(dish, nullptr);
    // The new scene's quests are the dish's goals.
    const auto goalsShown = [&] {
        // While one scene replaces another there is no scope to take the quest manager from, so
        // the poll just tries again on a later frame.
        if (game.app->SceneScope() == nullptr) {
            return false;
        }
        std::vector<std::string> goals;
        for (const Settings::IIngredient* goal : game.FromScene<Quests::QuestManager>().GetLevelGoal()) {
            goals.push_back(goal->Id());
        }
        // Compares the ids in order, so the same goals in another order would not match.
        return goals == dish->level.QuestResultIngredients();
    };
    ASSERT_TRUE(game.RunUntil(goalsShown, 600));

    ASSERT_TRUE(game.PlayLevels(1, 20000)) << game.progress.str() << game.bot->Failure();
    EXPECT_TRUE(dailyDish.Progress().IsDone(today));
    EXPECT_EQ(dailyDish.Progress().Streak(today), 1);
    EXPECT_EQ(profile.Mode(), Misc::PlayMode::Levels);
    EXPECT_EQ(profile.CurrentLevelNum(), 3) << "the daily dish moved the level on";
    EXPECT_EQ(preferences.GetString(Misc::LevelState::LEVEL_STATE_KEY, ""), levelState)
        << "the daily dish wrote over the level's own state";
    EXPECT_TRUE(log.Contains("Log Event: Daily_dish_start"));
    EXPECT_TRUE(log.Contains("Log Event: Daily_dish_finish"));
    EXPECT_FALSE(log.Contains("Log Event: Level_finish")) << "the daily dish counted as a level";

    // Done for today: the button stays where it is.
    ASSERT_TRUE(game.RunUntil([&] { return player.Screen().Find<Ui::GameHeader>() != nullptr; }, 600));
    // The header is searched for again because the pointer from the start belongs to a scene that
    // has since been replaced.
    player.Tap(player.ClickPoint(player.Screen().Find<Ui::GameHeader>()->DailyButton()->GetSceneObject()));
    EXPECT_EQ(profile.Mode(), Misc::PlayMode::Levels);
}

TEST(DailyDishE2eTest, TheEndingOpensTheFreeKitchenWhoseGoalsAreTheUndiscoveredDishes) {
    Platform::CaptureLogSink log;
    PlayFieldPlayer player;
    E2eInstallation& game = player.game;
    game.Launch();
    // The number of levels is known once the content is loaded, so the game is started once just
    // to read it, then closed and launched on the last level.
    const int levels = game.app->Content().levels.LevelsCount();
    game.Close();
    player.Launch(levels - 1);
    Autoplay::AutoplaySettings settings;
    // Two rounds: the last level, then one set of kitchen goals.
    settings.levels = 2;
    settings.chooseFreeKitchen = true;
    game.bot = std::make_unique<Autoplay::Autoplay>(*game.app, settings, game.progress);
    auto& profile = game.FromScene<Misc::PlayerProfile>();
    std::vector<std::string> firstGoals;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // Stores the goals on the first frame in the kitchen; the empty check keeps later
            // goals from replacing them.
            if (profile.Mode() == Misc::PlayMode::FreeKitchen && firstGoals.empty()) {
                firstGoals = profile.CurrentLevel()->QuestResultIngredients();
            }
            return game.bot->Done();
        },
        60000));
    // Done also covers a bot that gave up, so success is asked for separately.
    ASSERT_TRUE(game.bot->Succeeded()) << game.progress.str() << game.bot->Failure();
    ASSERT_EQ(firstGoals.size(), Misc::FreeKitchen::GOALS_AT_ONCE);
    EXPECT_EQ(profile.Mode(), Misc::PlayMode::FreeKitchen);
    EXPECT_EQ(profile.CurrentLevelNum(), 1) << "the level list moves on to level 1 behind the kitchen";
    // After one finished round the profile already holds the next goals, which must differ from
    // the first.
    EXPECT_NE(profile.CurrentLevel()->QuestResultIngredients(), firstGoals)
        << "the kitchen's goals did not move on";
    EXPECT_TRUE(log.Contains("Log Event: Free_kitchen_start"));
    EXPECT_TRUE(log.Contains("Log Event: Free_kitchen_finish"));
}

}  // namespace
}  // namespace Game::Testing
