// Hints in the real game: rewarded ads of the simulated network pay for hints once the free ones are
// spent, and a bot that only follows the hints completes levels.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_installation.h"
#include "game/events/ui_messenger.h"
#include "game/ui/hint_glow.h"
#include "game/ui/hint_service.h"
#include "game/ui/hint_wallet.h"
#include "game/ui/inventory_view.h"
#include "platform/core/log.h"
#include "platform/services/ad_network/simulated_ad_network.h"

namespace Game::Testing {
namespace {

// Plays the hint purchase through a complete launched game, with no service replaced by hand. The
// fixture launches twice, so each test starts from a hint balance of zero that the second launch
// finds in stored preferences. One test then steps request, ad and close itself and reads the
// outcome from the log, the hint service and the glowing cells. The other hands the same game to
// the autoplay bot and judges only its final report. Waiting is counted in frames, so a stuck step
// ends as a failed check instead of a hang.
constexpr int LEVEL_LOAD_FRAMES = 600;
// A rewarded ad's countdown with its load, in frames of 1/60 s.
constexpr int REWARDED_AD_FRAMES = 60 * 20;

struct HintsE2eTest : ::testing::Test {
    E2eInstallation installation;

    // The preference store is reached through the scene, so the level must be up before the
    // balance can be zeroed. The close and second launch make the game start with that zero
    // instead of a balance it already holds.
    void LaunchWithoutFreeHints() {
        installation.Launch();
        ASSERT_TRUE(installation.RunUntil([this] { return installation.app->SceneScope() != nullptr; },
                                          LEVEL_LOAD_FRAMES));
        installation.FromScene<Platform::IPreferenceStore>().SetInt(Ui::HintWallet::HINTS_LEFT_KEY, 0);
        ASSERT_TRUE(installation.Close());
        installation.Launch();
        ASSERT_TRUE(installation.RunUntil([this] { return installation.app->SceneScope() != nullptr; },
                                          LEVEL_LOAD_FRAMES));
    }
    // The cast is to a reference, so it throws std::bad_cast if the scene binds another kind of
    // network.
    Platform::SimulatedAdNetwork& Network() {
        return dynamic_cast<Platform::SimulatedAdNetwork&>(installation.FromScene<Platform::IAdNetwork>());
    }
    Ui::HintService& Hints() { return installation.FromScene<Ui::HintService>(); }
    // Counts tools and ingredients alike, so a result of 1 also rules out a second glow elsewhere.
    // Tool cells may be null and are skipped.
    int GlowingCells() {
        const auto& inventory = installation.FromScene<Ui::InventoryView>();
        int lit = 0;
        for (const Ui::ItemCellView* cell : inventory.ToolCells()) {
            lit += cell != nullptr && Ui::HintGlow::LitOn(*cell) != nullptr ? 1 : 0;
        }
        for (std::size_t i = 0; i < inventory.IngredientCellCount(); ++i) {
            lit += Ui::HintGlow::LitOn(inventory.IngredientCellAt(i)) != nullptr ? 1 : 0;
        }
        return lit;
    }
    bool WaitForRewardedAd() {
        return installation.RunUntil([this] { return Network().IsRewardedVideoAvailable(); },
                                     REWARDED_AD_FRAMES);
    }
    bool WaitForAdOnScreen() {
        return installation.RunUntil([this] { return Network().FullScreenAd().has_value(); }, 10);
    }
};

TEST_F(HintsE2eTest, ARewardedAdGivesTheHintOnlyWhenWatchedToItsEndAndAFailureSaysSo) {
    Platform::CaptureLogSink log;
    LaunchWithoutFreeHints();
    ASSERT_EQ(Hints().HintsLeft().Value(), 0) << "the spent hints came back across the restart";
    ASSERT_TRUE(WaitForRewardedAd());

    // Closed at once: no reward, no hint.
    Hints().RequestHint();
    ASSERT_TRUE(WaitForAdOnScreen());
    EXPECT_TRUE(log.Contains("Watch an ad for a hint"));
    ASSERT_TRUE(Network().PressClose());
    // Closing the ad and the service learning of it may be some frames apart, so the message is
    // checked after this short wait.
    installation.RunUntil([this] { return !Hints().WaitingForAd(); }, 10);
    EXPECT_TRUE(log.Contains("The ad was closed before its end: no hint this time"));
    EXPECT_EQ(GlowingCells(), 0);

    // Asked again while the network is still loading the next one: it says so.
    Hints().RequestHint();
    // No frame runs between the request and this check: a request without a loaded ad must be
    // refused within the call itself.
    EXPECT_FALSE(Hints().WaitingForAd());
    EXPECT_TRUE(log.Contains("No ad to watch right now: try again in a moment"));
    EXPECT_EQ(GlowingCells(), 0);

    // Watched to the end: the tool of the next cook glows.
    ASSERT_TRUE(WaitForRewardedAd());
    Hints().RequestHint();
    ASSERT_TRUE(WaitForAdOnScreen());
    // Closing is the same press as in the first round; only the countdown having reached zero
    // makes it pay.
    ASSERT_TRUE(installation.RunUntil([this] { return Network().FullScreenSecondsLeft() <= 0.0; },
                                      REWARDED_AD_FRAMES));
    ASSERT_TRUE(Network().PressClose());
    installation.RunUntil([this] { return !Hints().WaitingForAd(); }, 10);
    installation.app->Run(1);
    EXPECT_EQ(GlowingCells(), 1);
    EXPECT_EQ(Hints().RevealedSteps(), 1);
    // The earned hint is spent at once: one step is revealed while the balance still reads 0.
    EXPECT_EQ(Hints().HintsLeft().Value(), 0);
    EXPECT_TRUE(log.Contains("Try the "));

    // The glow goes out once the player puts the tool on the table.
    const auto& inventory = installation.FromScene<Ui::InventoryView>();
    const Settings::IIngredient* tool = nullptr;
    // Exactly one cell glows by now, so finding it among the tools also proves that it is not an
    // ingredient.
    for (const Ui::ItemCellView* cell : inventory.ToolCells()) {
        if (cell != nullptr && Ui::HintGlow::LitOn(*cell) != nullptr) {
            tool = cell->Ingredient();
        }
    }
    ASSERT_NE(tool, nullptr) << "the hint's first step lights a tool";
    installation.FromScene<Events::Ui::UiMessenger>().RaiseEvent(
        Events::Ui::AddIngredientToTableRequest(tool, -1));
    installation.app->Run(2);
    EXPECT_EQ(GlowingCells(), 0);
}

TEST_F(HintsE2eTest, ABotThatOnlyFollowsTheHintsCompletesLevelsWithRewardedAdsBeyondTheFreeHints) {
    LaunchWithoutFreeHints();
    Game::Autoplay::AutoplaySettings settings;
    settings.levels = 2;
    settings.hintsOnly = true;
    settings.levelFrameBudget = Game::Autoplay::AutoplaySettings::HINTS_ONLY_LEVEL_FRAME_BUDGET;
    // The bot takes the application by reference, so it is created only after the second launch.
    installation.bot =
        std::make_unique<Game::Autoplay::Autoplay>(*installation.app, settings, installation.progress);
    // The cap is 120000 frames for both levels together.
    installation.RunUntil([this] { return installation.bot->Done(); }, 2 * 60000);
    ASSERT_TRUE(installation.bot->Succeeded()) << installation.bot->Failure() << "\n"
                                               << installation.progress.str();
    EXPECT_EQ(installation.progress.str(), "level 1 complete\nlevel 2 complete\n");
    EXPECT_GT(installation.bot->RewardedAdsWatched(), 0);
    // One press may use up one ad at most, so presses can't be fewer than ads.
    EXPECT_GE(installation.bot->HintPresses(), installation.bot->RewardedAdsWatched());
}

}  // namespace
}  // namespace Game::Testing
