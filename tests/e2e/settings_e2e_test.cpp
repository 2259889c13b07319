// The settings window on the real game, worked through taps and drags as a player would: the choices
// survive a restart, "Reset progress" takes a running game back to level 1, and usage data stays on
// the device while sharing is off.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/screen_reader.h"
#include "e2e/e2e_installation.h"
#include "game/misc/level_state.h"
#include "game/misc/player_profile.h"
#include "game/misc/player_settings.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/game_header.h"
#include "game/ui/hint_service.h"
#include "game/ui/inventory_view.h"
#include "game/ui/level_caption_view.h"
#include "game/ui/settings_window.h"
#include "game/ui/start_game_window.h"
#include "platform/core/display_preferences.h"
#include "platform/core/log.h"
#include "platform/services/queued_analytics_service.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"

namespace Game::Testing {
namespace {

using Autoplay::GestureDriver;
using Autoplay::ScreenReader;

// Fixture for tests that start the game more than once on one installation. Launch and Close may
// alternate, and what the game stored in the data directory is there at the next launch. The
// helpers that read the screen or make gestures need a running game; StoredPreferences does not.
class SettingsE2eTest : public ::testing::Test {
protected:
    ~SettingsE2eTest() override { Close(); }

    GameApplication& Launch() {
        Close();
        _app = &game.Launch();
        _fingers = std::make_unique<GestureDriver>(_app->Engine().GetInput());
        // A gesture advances one step per frame, in the input phase, so nothing happens after a
        // Tap or Drag on the driver until frames run; Idle runs them.
        _fingerHook = _app->Engine().Loop().Add(Platform::FramePhase::Input, [this](float) {
            if (_fingers->Busy()) {
                _fingers->Step();
            }
        });
        return *_app;
    }

    void Close() {
        // The hook calls into the driver and the driver works on the engine's input, so they go in
        // that order, before the game. This also runs from Launch and the destructor, when there
        // may be no game to close.
        _fingerHook = {};
        _fingers.reset();
        game.Close();
        _app = nullptr;
    }

    ScreenReader Screen() const { return ScreenReader(_app->Engine().Scenes(), _app->Engine().Events()); }

    // The level's scene shows its inventory, past the start window.
    void PlayLevelScreen() {
        // The view alone is not enough: it must have cells and the loader no request left, so that
        // taps meet a finished scene.
        const auto levelShown = [this] {
            const auto* view = Screen().Find<Ui::InventoryView>();
            return view != nullptr && view->IngredientCellCount() > 0 &&
                   !_app->Engine().Loader().PendingRequestCount();
        };
        ASSERT_TRUE(game.RunUntil(levelShown, 900)) << "the level's scene did not show";
        if (const auto* start = Screen().Find<Ui::StartGameWindow>()) {
            Tap(start->ConfirmButton()->GetSceneObject());
        }
    }

    void Idle(int frames = 3) {
        ASSERT_TRUE(game.RunUntil([this] { return !_fingers->Busy(); }, 600));
        for (int i = 0; i < frames; ++i) {
            _app->Run(1);
        }
    }

    void Tap(const Platform::SceneObject& target) {
        const std::optional<Platform::Vector2> point = Screen().FindClickPoint(target);
        ASSERT_TRUE(point.has_value()) << target.Name() << " cannot be tapped";
        _fingers->Tap(*point);
        Idle();
    }

    // Drags the slider's handle to `fraction` of its track.
    void DragSlider(const Platform::Slider& slider, float fraction) {
        const std::optional<Platform::Rect> track = ScreenReader::ScreenRect(slider.GetSceneObject());
        ASSERT_TRUE(track.has_value());
        const float y = track->y + track->height * 0.5f;
        // The handle's place follows from the value, taken as 0 to 1 from left to right. With a
        // track at x 100, 200 wide, a value of 1 and a fraction of 0.3, the drag runs from 300,
        // less the 2 below, to 160.
        const Platform::Vector2 from{track->x + track->width * slider.Value(), y};
        const Platform::Vector2 to{track->x + track->width * fraction, y};
        // At full value the computed point is the track's right edge, and two units to the left
        // lies inside it. The check proves that the press will reach this slider and not something
        // lying over it.
        ASSERT_EQ(Screen().ObjectAt(from + Platform::Vector2{-2.0f, 0.0f}), &slider.GetSceneObject())
            << "the handle is covered";
        _fingers->Drag(from + Platform::Vector2{-2.0f, 0.0f}, to, 2, 8);
        Idle();
    }

    // The returned window belongs to the running game, so the reference must not be used after
    // Close. The checks are EXPECT because ASSERT does not compile in a function that returns a
    // value.
    Ui::SettingsWindow& OpenSettings() {
        auto* header = Screen().Find<Ui::GameHeader>();
        EXPECT_NE(header, nullptr);
        Tap(header->SettingsButton()->GetSceneObject());
        auto* window = Screen().Find<Ui::SettingsWindow>(true);
        EXPECT_TRUE(window != nullptr && window->IsOpen()) << "the gear button opened no settings window";
        return *window;
    }

    // Opens the preference file directly, apart from any game. The tests do so only while no game
    // runs, so they read what a closed game left behind or prepare the next start.
    std::unique_ptr<Platform::IPreferenceStore> StoredPreferences() const {
        return Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(game.dataDir.Path()));
    }

    std::size_t QueuedEvents() const {
        auto* queued = dynamic_cast<Platform::QueuedAnalyticsService*>(
            &_app->ProjectContainer().Resolve<Platform::IAnalyticsService>());
        EXPECT_NE(queued, nullptr);
        return queued != nullptr ? queued->QueuedCount() : 0;
    }

    E2eInstallation game;

private:
    GameApplication* _app = nullptr;
    std::unique_ptr<GestureDriver> _fingers;
    Platform::FrameHook _fingerHook;
};

TEST_F(SettingsE2eTest, ChoicesMadeInTheWindowAreStoredAndAppliedAtTheNextStart) {
    GameApplication& first = Launch();
    PlayLevelScreen();
    Ui::SettingsWindow& window = OpenSettings();
    const Ui::SettingsWindow::Controls controls = window.GetControls();
    EXPECT_FLOAT_EQ(controls.musicVolume->Value(), 1.0f) << "a fresh installation plays at full volume";
    EXPECT_TRUE(controls.shareUsageData->IsOn()) << "sharing is on by default";
    DragSlider(*controls.musicVolume, 0.3f);
    DragSlider(*controls.sfxVolume, 0.6f);
    DragSlider(*controls.ambienceVolume, 0.2f);
    // Each tap flips a switch: music and sharing go off, large text and reduced motion go on.
    // Music is stored the other way round, so musicOn turning false makes MusicMuted 1.
    Tap(controls.musicOn->GetSceneObject());
    Tap(controls.largeText->GetSceneObject());
    Tap(controls.reduceMotion->GetSceneObject());
    Tap(controls.shareUsageData->GetSceneObject());
    EXPECT_NEAR(first.Sounds().Volumes().MusicVolume().Value(), 0.3f, 0.051f);
    EXPECT_TRUE(first.Sounds().Volumes().MusicMuted().Value());
    EXPECT_FLOAT_EQ(Platform::DisplayPreferences::TextScale(), 1.25f) << "large text applies at once";
    EXPECT_TRUE(Platform::DisplayPreferences::ReduceMotion());
    Tap(controls.closeButton->GetSceneObject());
    EXPECT_FALSE(window.IsOpen());
    Close();
    // The display preferences are static and outlive the game object. Seeing the default here
    // means that the 1.25 found after the second launch must come from the store and not from this
    // run.
    EXPECT_FLOAT_EQ(Platform::DisplayPreferences::TextScale(), 1.0f) << "the run gave the defaults back";

    {
        auto stored = StoredPreferences();
        // A fallback of -1 is no value the window can produce, so a missing key fails the check.
        // SfxMuted falls back to 0 instead, because an untouched setting need not be stored.
        EXPECT_NEAR(stored->GetFloat("MusicVolume", -1.0f), 0.3f, 0.051f);
        EXPECT_NEAR(stored->GetFloat("SfxVolume", -1.0f), 0.6f, 0.051f);
        EXPECT_NEAR(stored->GetFloat("AmbienceVolume", -1.0f), 0.2f, 0.051f);
        EXPECT_EQ(stored->GetInt("MusicMuted", -1), 1);
        EXPECT_EQ(stored->GetInt("SfxMuted", 0), 0) << "the effects were never muted";
        EXPECT_EQ(stored->GetInt("LargeText", -1), 1);
        EXPECT_EQ(stored->GetInt("ReduceMotion", -1), 1);
        EXPECT_EQ(stored->GetInt("ShareUsageData", -1), 0);
    }

    GameApplication& second = Launch();
    PlayLevelScreen();
    const Services::SoundVolumeService& volumes = second.Sounds().Volumes();
    EXPECT_NEAR(volumes.SfxVolume().Value(), 0.6f, 0.051f);
    EXPECT_TRUE(volumes.MusicMuted().Value());
    float musicLevel = 0.0f;
    // Muting changes the level in the mixer but not the chosen volume, which the slider still
    // shows as about 0.3 further down.
    ASSERT_TRUE(volumes.Mixer().GetFloat("MusicVolume", musicLevel));
    EXPECT_EQ(musicLevel, Services::SoundVolumeService::DISABLED_SOUND_VOLUME) << "muted music is silent";
    EXPECT_FLOAT_EQ(Platform::DisplayPreferences::TextScale(), 1.25f);
    EXPECT_TRUE(Platform::DisplayPreferences::ReduceMotion());
    const Ui::SettingsWindow::Controls shown = OpenSettings().GetControls();
    EXPECT_NEAR(shown.musicVolume->Value(), 0.3f, 0.051f);
    EXPECT_NEAR(shown.ambienceVolume->Value(), 0.2f, 0.051f);
    EXPECT_FALSE(shown.musicOn->IsOn());
    EXPECT_TRUE(shown.sfxOn->IsOn());
    EXPECT_TRUE(shown.largeText->IsOn());
    EXPECT_TRUE(shown.reduceMotion->IsOn());
    EXPECT_FALSE(shown.shareUsageData->IsOn());
}

TEST_F(SettingsE2eTest, ResetProgressTakesARunningGameBackToLevelOneAndKeepsTheVolumes) {
    GameApplication& app = Launch();
    // Completing levels 1 and 2 puts the player on level 3. That, the known recipes and the spent
    // hint make the state differ from a fresh one, so the reset has something to undo.
    ASSERT_TRUE(game.PlayLevels(2, 24000)) << game.progress.str() << game.bot->Failure();
    game.bot.reset();
    Idle(30);
    ASSERT_EQ(game.FromScene<Misc::PlayerProfile>().CurrentLevelNum(), 3);
    ASSERT_FALSE(game.FromScene<RecipeLibrarySystem::KnownRecipesLibrary>().KnownRecipes().Count() == 0);
    app.Sounds().Volumes().SetSfxVolume(0.4f);
    game.FromScene<Ui::HintService>().RequestHint();
    ASSERT_LT(game.FromScene<Ui::HintService>().HintsLeft().Value(), Ui::HintWallet::MAX_FREE_HINTS);

    Ui::SettingsWindow& window = OpenSettings();
    const Ui::SettingsWindow::Pages pages = window.GetPages();
    // This reference serves both taps, as cancelling leaves the window open. The confirmed reset
    // brings a new scene, so everything after it is looked up again.
    const Platform::SceneObject& resetButton = window.GetControls().resetButton->GetSceneObject();
    Tap(resetButton);
    ASSERT_TRUE(pages.confirmPage->IsActiveInHierarchy()) << "a reset asks first";
    Tap(pages.cancelResetButton->GetSceneObject());
    EXPECT_FALSE(pages.confirmPage->IsActiveInHierarchy());
    EXPECT_EQ(game.FromScene<Misc::PlayerProfile>().CurrentLevelNum(), 3) << "cancelled, nothing went";

    Tap(resetButton);
    Tap(pages.confirmResetButton->GetSceneObject());
    ASSERT_TRUE(game.RunUntil(
        [&] { return app.SceneScope() != nullptr && !app.Engine().Loader().PendingRequestCount(); }, 600));
    Idle(5);
    EXPECT_EQ(game.FromScene<Misc::PlayerProfile>().CurrentLevelNum(), 1);
    EXPECT_EQ(Screen().Find<Ui::LevelCaptionView>()->Label()->GetText(), "# 1");
    const auto& library = game.FromScene<RecipeLibrarySystem::KnownRecipesLibrary>();
    EXPECT_TRUE(library.KnownRecipes().Count() == 0) << "the cookbook is empty";
    EXPECT_TRUE(library.TrashRecipes().Count() == 0);
    EXPECT_EQ(game.FromScene<Ui::HintService>().HintsLeft().Value(), Ui::HintWallet::MAX_FREE_HINTS)
        << "the free hints are full again";
    EXPECT_FALSE(Screen().Find<Ui::SettingsWindow>()) << "the new level shows no settings window";
    EXPECT_FLOAT_EQ(app.Sounds().Volumes().SfxVolume().Value(), 0.4f) << "the volumes stay";

    ASSERT_TRUE(game.PlayLevels(1, 12000))
        << "level 1 plays again from scratch: " << game.progress.str() << game.bot->Failure();
    Close();
    auto stored = StoredPreferences();
    // The key holds an index from 0, while CurrentLevelNum counts from 1: with level 1 completed
    // again, index 1 means level 2.
    EXPECT_EQ(stored->GetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, -1), 1);
    EXPECT_FLOAT_EQ(stored->GetFloat("SfxVolume", -1.0f), 0.4f);
    // Having no state to resume is fine. One that exists must be for index 1, the level reached by
    // the replay; the old level 3 would be index 2.
    const std::optional<Misc::LevelState> resumed =
        Misc::LevelState::FromJson(stored->GetString(Misc::LevelState::LEVEL_STATE_KEY, ""));
    EXPECT_TRUE(!resumed || resumed->levelIndex == 1) << "no state of the old level 3 comes back";
}

TEST_F(SettingsE2eTest, TheBotStillCompletesLevelsInLargeTextWithReducedMotion) {
    {
        auto stored = StoredPreferences();
        stored->SetInt(Misc::PlayerSettings::LARGE_TEXT_KEY, 1);
        stored->SetInt(Misc::PlayerSettings::REDUCE_MOTION_KEY, 1);
        // The flush and the end of this block come before the launch, so the game finds both
        // settings when it starts.
        ASSERT_TRUE(stored->Flush());
    }
    Launch();
    // Without this check the bot could pass with ordinary display settings and prove nothing.
    ASSERT_TRUE(Platform::DisplayPreferences::ReduceMotion());
    ASSERT_TRUE(game.PlayLevels(2, 24000)) << game.progress.str() << game.bot->Failure();
}

TEST_F(SettingsE2eTest, WithSharingOffNoEventIsQueuedOrLoggedAsSentFromThenOn) {
    Launch();
    PlayLevelScreen();
    Ui::SettingsWindow& window = OpenSettings();
    Tap(window.GetControls().shareUsageData->GetSceneObject());
    Tap(window.GetControls().closeButton->GetSceneObject());
    // The baselines are taken once sharing is off and the window closed, so events from the start
    // and the taps do not count.
    const std::size_t queued = QueuedEvents();
    const auto jsonlLines = [this] {
        std::ifstream in(game.dataDir.Path() / "analytics.jsonl");
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);) {
            lines += line.empty() ? 0 : 1;
        }
        return lines;
    };
    const std::size_t written = jsonlLines();
    ASSERT_GT(written, 0u) << "before the switch, the start's events were recorded";

    Platform::CaptureLogSink log;
    ASSERT_TRUE(game.PlayLevels(1, 12000)) << game.progress.str() << game.bot->Failure();
    Close();
    // A new start: the retention check and the level's events stay home too.
    Launch();
    PlayLevelScreen();
    Idle(120);
    // This count comes from the relaunched game's service, so equality means that neither the
    // played level nor the restart changed the number of queued events.
    EXPECT_EQ(QueuedEvents(), queued);
    EXPECT_EQ(jsonlLines(), written);
    EXPECT_FALSE(log.Contains("Log Event: ")) << "nothing is logged as sent";
}

}  // namespace
}  // namespace Game::Testing
