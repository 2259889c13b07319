// After the last level the bot meets the ending, not a promise of a level that does not exist, and
// play goes on from level 1: the whole game on the bundled content, played through pointer gestures.
#include <gtest/gtest.h>

#include "app/autoplay/screen_reader.h"
#include "e2e/e2e_installation.h"
#include "game/misc/player_profile.h"
#include "game/ui/level_completed_window.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"

namespace Game::Testing {
namespace {

TEST(EndingE2eTest, TheBotPlaysAcrossTheLastLevelThroughTheEndingIntoLevelOne) {
    E2eInstallation game;
    GameApplication& first = game.Launch();
    const int levels = first.Content().levels.LevelsCount();
    game.Close();
    {
        auto preferences =
            Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(game.dataDir.Path()));
        preferences->SetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, levels - 1);
        ASSERT_TRUE(preferences->Flush());
    }
    GameApplication& app = game.Launch();
    bool endingSeen = false;
    std::string endingCaption;
    Platform::FrameHook watch = app.Engine().Loop().Add(Platform::FramePhase::Render, [&](float) {
        Autoplay::ScreenReader screen(app.Engine().Scenes(), app.Engine().Events());
        const auto* window = screen.Find<Ui::LevelCompletedWindow>();
        if (window != nullptr && window->ShowsEnding()) {
            endingSeen = true;
            endingCaption = window->LevelNumText()->GetText();
        }
    });
    ASSERT_TRUE(game.PlayLevels(2, 40000)) << game.progress.str() << game.bot->Failure();
    EXPECT_TRUE(endingSeen) << "the last level ended without the ending";
    EXPECT_EQ(endingCaption, "# 1");
    EXPECT_EQ(app.SceneScope()->Container().Resolve<Misc::PlayerProfile>().CurrentLevelNum(), 2)
        << "after the last level and level 1 comes level 2";
}

}  // namespace
}  // namespace Game::Testing
