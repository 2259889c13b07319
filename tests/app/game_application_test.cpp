/*
 * Runs the whole game headless, frame by frame, and checks start-up, the splash, a level change,
 * shutdown and the hidden state. A test first sets the fake remote values, because Launch copies
 * them into the services it builds, then launches and steps frames until the main scene has
 * loaded. Results are read from the scene objects, the dependency containers, the captured log,
 * the fake analytics and the preference store. The store belongs to the installation and not to
 * the run, so it can be read after a shutdown and carries over to a second launch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advertising/advertising_manager.h"
#include "analytics/level_analytics.h"
#include "app/application_manager.h"
#include "app/game_application_fixture.h"
#include "game/cooking/cooking_table.h"
#include "game/inventory/inventory.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/start_game_window.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "remote_config/remotes_controller.h"

namespace Game::Testing {
namespace {

// Index of the first captured line that contains `text`; -1 when there is none.
int LineOf(const Platform::CaptureLogSink& log, std::string_view text) {
    const auto& entries = log.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The text may sit anywhere in a message, so a search for a group "7" would also stop at a
        // line that ends in "70".
        if (entries[i].message.find(text) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counts entries, not occurrences: a message that holds the text twice adds one.
int CountLines(const Platform::CaptureLogSink& log, std::string_view text) {
    const auto& entries = log.Entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.message.find(text) != std::string::npos;
    }));
}

// Keeps the order of Contents(), so comparing two results checks the order of the items as well as
// the items.
std::vector<std::string> InventoryIds(const InventorySystem::Inventory& inventory) {
    std::vector<std::string> ids;
    for (const Settings::IIngredient* ingredient : inventory.Contents()) {
        ids.push_back(ingredient->Id());
    }
    return ids;
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty
// preference store and its own data directory.
class GameApplicationTest : public ::testing::Test {
protected:
    GameInstallation installation;
};

TEST_F(GameApplicationTest, StartUpRunsItsStepsInOrderAndReportsTheGroupOnce) {
    installation.remoteValues = {{"remote_settings_ready", true}, {"group_id", std::string("7")}};
    // The sink has to exist before Launch, which already loads the start scene and so logs the
    // first line looked up below.
    Platform::CaptureLogSink log;
    GameApplication& app = installation.Launch();
    Platform::Clock& clock = app.Engine().GetClock();
    // Clearing the rate first makes the check after frame 1 prove that start-up set it.
    clock.SetTargetFrameRate(0);

    installation.Frames(1);
    EXPECT_EQ(clock.TargetFrameRate(), ApplicationManager::TARGET_FRAME_RATE);
    // The remotes controller was started at the end of frame 1: the readiness key is seen in frame 2 and
    // the records are filled at the end of it; the game starts right then.
    EXPECT_FALSE(app.Preferences().HasKey(ApplicationManager::GROUP_ID_KEY));
    installation.Frames(1);
    EXPECT_EQ(app.Preferences().GetString(ApplicationManager::GROUP_ID_KEY, ""), "7");
    // The delay before the main scene counts from here, the end of frame 2, when the records were
    // filled.
    const double startGameTime = clock.Time();
    EXPECT_EQ(installation.analytics->Names(), (std::vector<std::string>{"Groupid_7"}));
    EXPECT_EQ(installation.MainSceneLoads(), 0);

    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    // A load can only happen on a frame, so it may come up to two frames after the delay has run
    // out; the 1e-6 absorbs rounding in the summed frame times.
    EXPECT_GE(installation.MainSceneLoadTime() - startGameTime, ApplicationManager::CREATE_GAME_DELAY - 1e-6);
    EXPECT_LT(installation.MainSceneLoadTime() - startGameTime,
              ApplicationManager::CREATE_GAME_DELAY + 2 * GameInstallation::FRAME);
    EXPECT_NE(Advertising::AdvertisingManager::Instance()->Mediator(), nullptr);

    const int start = LineOf(log, "SceneLoader: loaded Start");
    const int group = LineOf(log, ">>>>>>>>>7");
    const int main = LineOf(log, "SceneLoader: loaded MainScene");
    // Only the first index needs a check against -1: the two comparisons that follow fail by
    // themselves when a later line is missing.
    ASSERT_GE(start, 0);
    EXPECT_GT(group, start);
    EXPECT_GT(main, group);
    // LineOf accepts a partial match, so the whole message is compared to show that nothing
    // follows the group.
    EXPECT_EQ(log.Entries()[static_cast<std::size_t>(group)].message, ">>>>>>>>>7");

    // The next run of the same installation reports nothing, whatever the group is now.
    app.Shutdown();
    installation.remoteValues = {{"remote_settings_ready", true}, {"group_id", std::string("9")}};
    log.Clear();
    // Launch destroys the previous GameApplication, so the reference `app` dangles from here on
    // and the new run is reached through installation.app. The analytics fake is new as well and
    // holds only this run's events.
    installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    // The marker is searched without a number, so a report of either group would be counted.
    EXPECT_EQ(CountLines(log, ">>>>>>>>>"), 0);
    const std::vector<std::string> names = installation.analytics->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Groupid_9"), 0);
    EXPECT_EQ(installation.app->Preferences().GetString(ApplicationManager::GROUP_ID_KEY, ""), "7");
}

TEST_F(GameApplicationTest, WithoutTheServersAnswerTheGameStartsOnceTheWaitGivesUp) {
    // With a fetch under way and no readiness key among the values, only the time limit can end
    // the wait.
    installation.remoteFetchUnderWay = true;
    installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    // The start scene's controller waits at most 3 s of real time, which advances with the frames here.
    EXPECT_GT(installation.MainSceneLoadTime(), 3.0 + ApplicationManager::CREATE_GAME_DELAY - 1e-6);
    // The slack of 0.1 s is about six frames of 1/60 s.
    EXPECT_LT(installation.MainSceneLoadTime(), 3.0 + ApplicationManager::CREATE_GAME_DELAY + 0.1);
    EXPECT_TRUE(Remote::RemotesController::Instance() != nullptr);
    // The fallback "none" tells a missing key from the default group "0" that was really stored.
    EXPECT_EQ(installation.app->Preferences().GetString(ApplicationManager::GROUP_ID_KEY, "none"), "0");
}

TEST_F(GameApplicationTest, WithNoFetchUnderWayTheMainSceneLoadsAfterTheShortDelay) {
    // No address configured: nothing can arrive, so the defaults are filled at the end of frame 2.
    Platform::CaptureLogSink log;
    installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    const double filledAt = 2 * GameInstallation::FRAME;
    EXPECT_GE(installation.MainSceneLoadTime(), filledAt + ApplicationManager::CREATE_GAME_DELAY - 1e-6);
    // This upper bound leaves no room for the 3 s wait, so it also proves that the wait was
    // skipped.
    EXPECT_LT(installation.MainSceneLoadTime(),
              filledAt + ApplicationManager::CREATE_GAME_DELAY + 2 * GameInstallation::FRAME);
    EXPECT_EQ(installation.app->Preferences().GetString(ApplicationManager::GROUP_ID_KEY, "none"), "0");
    EXPECT_GT(LineOf(log, "SceneLoader: loaded MainScene"), LineOf(log, ">>>>>>>>>0"));
}

TEST_F(GameApplicationTest, TheFirstFrameShowsTheSplashWhichLoadsTheLevelAheadAndHidesWithIt) {
    GameApplication& app = installation.Launch();
    Platform::Scene* start = app.Engine().Scenes().FindScene(GameApplication::START_SCENE_NAME);
    Platform::SceneObject* splash = start->Find("Splash");
    ASSERT_NE(splash, nullptr);
    auto* line = start->Find("Splash/ProgressTrack/ProgressLine")->GetComponent<Platform::Image>();
    // Launch has run no frame yet, so the line must still be empty.
    EXPECT_EQ(line->FillAmount(), 0.0f);

    installation.Frames(1);
    const Platform::RenderStats& drawn = app.Engine().Renderer().Stats();
    EXPECT_GE(drawn.images, 1) << "the logo";
    EXPECT_GE(drawn.texts, 1) << "the title";
    EXPECT_GE(drawn.rects, 1) << "the progress line's track";
    installation.Frames(2);
    EXPECT_GT(line->FillAmount(), 0.0f);
    EXPECT_LT(line->FillAmount(), 1.0f);

    // Everything is loaded ahead before the level's scene loads, and the splash goes with it.
    while (installation.MainSceneLoads() == 0 && app.Engine().GetClock().FrameCount() < 600) {
        EXPECT_TRUE(splash->ActiveSelf());
        installation.Frames(1);
        // A full line without a main scene is the moment at which loading ahead must be complete,
        // so the templates are checked just then.
        if (installation.MainSceneLoads() == 0 && line->FillAmount() == 1.0f) {
            EXPECT_TRUE(app.Engine().Templates().IsLoaded("templates/inventory.json"));
            EXPECT_TRUE(app.Engine().Templates().IsLoaded("templates/item_cell.json"));
        }
    }
    ASSERT_EQ(installation.MainSceneLoads(), 1);
    // These reads rely on the start scene staying loaded beside the main scene, since `line` and
    // `splash` point into it.
    EXPECT_EQ(line->FillAmount(), 1.0f);
    EXPECT_FALSE(splash->ActiveSelf());
}

TEST_F(GameApplicationTest, ALevelChangeBuildsANewSceneScopeAndKeepsTheProfile) {
    installation.remoteValues = {{"remote_settings_ready", true}};
    GameApplication& app = installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    Misc::PlayerProfile& profile = app.ProjectContainer().Resolve<Misc::PlayerProfile>();
    // Comparing addresses shows that the scene scope hands out the project's own profile and not a
    // copy.
    ASSERT_EQ(&installation.FromScene<Misc::PlayerProfile>(), &profile);
    const Settings::Ingredients& ingredients = installation.FromScene<Settings::Ingredients>();

    // Leave marks on the first level's model: a grown inventory and a tool on the table.
    auto& firstInventory = installation.FromScene<InventorySystem::Inventory>();
    // `firstInventory` and `firstTable` belong to the first scene scope, so neither may be used
    // once the level has changed.
    firstInventory.AppendIngredient(ingredients.GetIngredient("egg"));
    auto& firstTable = installation.FromScene<CookingSystem::CookingTable>();
    ASSERT_TRUE(firstTable.PutIngredient(ingredients.GetIngredient("knife"), 0));

    // The player starts the level in the start window and, later, confirms the level-completed window.
    Platform::Scene* level = app.Engine().Scenes().FindScene(GameApplication::MAIN_SCENE_NAME);
    auto* startWindow = level->Find("Canvas/StartWindow")->GetComponent<Ui::StartGameWindow>();
    startWindow->ConfirmButton()->OnClick().Invoke();
    const std::vector<std::string> events = installation.analytics->Names();
    EXPECT_NE(std::find(events.begin(), events.end(), "Level_start"), events.end());
    level->Find("Canvas/LevelCompletedWindow")->GetComponent<Ui::LevelCompletedWindow>()->OkClicked();
    // Loads are counted over the whole run, so the second level is load number two.
    ASSERT_TRUE(installation.RunUntilMainSceneLoads(2));
    // FromScene dereferences the scope without a check, so a missing one has to stop the test
    // here.
    ASSERT_NE(app.SceneScope(), nullptr);

    EXPECT_EQ(&installation.FromScene<Misc::PlayerProfile>(), &profile);
    EXPECT_EQ(profile.CurrentLevelNum(), 2);
    // The start was confirmed in this run, so the new level's start window stays hidden.
    level = app.Engine().Scenes().FindScene(GameApplication::MAIN_SCENE_NAME);
    EXPECT_FALSE(level->Find("Canvas/StartWindow")->ActiveSelf());
    // The match with level 2's start items is exact, so an egg left over from the first level
    // would fail it.
    EXPECT_EQ(InventoryIds(installation.FromScene<InventorySystem::Inventory>()),
              app.Content().levels.GetLevel(2)->StartIngredientIds());
    auto& table = installation.FromScene<CookingSystem::CookingTable>();
    EXPECT_EQ(table.CookingTool().Value(), nullptr);
    for (std::size_t cell = 0; cell < CookingSystem::CookingTable::MAX_INGREDIENTS; ++cell) {
        EXPECT_EQ(table.Ingredients()[cell], nullptr);
    }
    // The old scope saved the known recipes as it went.
    EXPECT_TRUE(app.Preferences().HasKey(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey));
}

TEST_F(GameApplicationTest, ShutDownRunsTheDisposeHooksAndFlushesTheStore) {
    installation.remoteValues = {{"remote_settings_ready", true}};
    GameApplication& app = installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    // Both keys must be absent beforehand, or finding them afterwards would not prove that the
    // shutdown wrote them.
    ASSERT_FALSE(installation.store.HasKey(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey));
    ASSERT_FALSE(installation.store.HasKey(Analytics::LevelAnalytics::LAST_LEVEL_TRIES));
    // Start-up may flush too, so only the difference from this count matters.
    const int flushesBefore = installation.flushes;

    EXPECT_TRUE(app.Shutdown());
    EXPECT_EQ(app.SceneScope(), nullptr);
    EXPECT_TRUE(installation.store.HasKey(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey));
    EXPECT_TRUE(installation.store.HasKey(Analytics::LevelAnalytics::LAST_LEVEL_TRIES));
    EXPECT_EQ(installation.flushes, flushesBefore + 1);
    EXPECT_EQ(app.Engine().Scenes().SceneCount(), 0u);
    // A second shutdown also reports success, but it must not flush again.
    EXPECT_TRUE(app.Shutdown());
    EXPECT_EQ(installation.flushes, flushesBefore + 1);
}

TEST_F(GameApplicationTest, GoingToTheBackgroundSavesTheKnownRecipes) {
    installation.remoteValues = {{"remote_settings_ready", true}};
    GameApplication& app = installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    ASSERT_FALSE(installation.store.HasKey(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey));
    // No frame runs between this call and the check, so the save has to happen inside the call and
    // not on a later frame.
    app.Engine().GetInput().SetPaused(true);
    EXPECT_TRUE(installation.store.HasKey(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey));
}

TEST_F(GameApplicationTest, AHiddenGameStandsStillAndIsSilentUntilItReturns) {
    installation.remoteValues = {{"remote_settings_ready", true}};
    GameApplication& app = installation.Launch();
    ASSERT_TRUE(installation.RunUntilMainSceneLoads());
    Platform::Clock& clock = app.Engine().GetClock();
    // The cast yields null for another backend, which the assertion turns into a failure before
    // IsPaused is called.
    const auto* audio = dynamic_cast<const Platform::NullAudioBackend*>(&app.Engine().Audio().Backend());
    ASSERT_NE(audio, nullptr);

    app.Engine().GetInput().SetPaused(true);
    // One frame runs with the pause in place before the times are noted, so the comparison covers
    // paused frames only.
    app.Run(1);
    const double gameTime = clock.Time();
    const double realTime = clock.RealtimeSinceStartup();
    // 120 frames of 1/60 s make 2 s of real time; the check for more than 1.9 s leaves room for
    // rounding.
    app.Run(120);
    EXPECT_EQ(clock.Time(), gameTime) << "tweens, cooking and timers see no time pass";
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_GT(clock.RealtimeSinceStartup(), realTime + 1.9) << "advertising cooldowns count real time";
    EXPECT_TRUE(audio->IsPaused());

    app.Engine().GetInput().SetPaused(false);
    app.Run(60);
    // 60 frames add exactly 1 s, so the hidden 2 s are not made up for. The tolerance is far below
    // one frame of about 0.017 s, so a single extra frame would fail.
    EXPECT_NEAR(clock.Time(), gameTime + 1.0, 1e-3);
    EXPECT_FALSE(audio->IsPaused());
}

}  // namespace
}  // namespace Game::Testing
