/*
 * Plays simulated ads through the overlay and taps its buttons at screen positions, while a game
 * button that fills its canvas lies beneath. The frame loop advances both the network and the
 * scenes, so latencies, countdowns and callbacks move only when a test steps it. Taps go through
 * the event system, which decides whether the overlay or the game receives them.
 */
#include "platform/services/ad_network/ad_overlay_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/reactive/composite_disposable.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_network/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/root_canvases.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

namespace Platform {
namespace {

constexpr std::int64_t OVERLAY_FINGER = 3;

// The start scene with the overlay, a level scene loaded after it with a full-screen game button, and
// the simulated network drawing through the overlay; the frame loop drives the scenes.
class AdOverlayPresenterTest : public ::testing::Test {
protected:
    AdOverlayPresenterTest() {
        hooks.push_back(loop.Add(FramePhase::Update, [this](float delta) { scenes.Update(delta); }));
        hooks.push_back(loop.Add(FramePhase::LateUpdate, [this](float delta) { scenes.LateUpdate(delta); }));
        hooks.push_back(loop.Add(FramePhase::EndOfFrame, [this](float) { scenes.EndOfFrame(); }));

        // The presenter was already created in the Start scene by its member initializer, so this
        // canvas is the newer one, the case in which the overlay could end up underneath.
        SceneObject& gameCanvas =
            scenes.CreateScene("MainScene", 1).CreateObject("Canvas", TransformKind::Rect);
        gameCanvas.AddComponent<Canvas>();
        SceneObject& gameButton = gameCanvas.AddChild("Play", TransformKind::Rect);
        gameButton.GetRectTransform()->SetFillParent();
        gameButton.AddComponent<Image>();
        gameClicks = gameButton.AddComponent<Button>().OnClick().AddListener([this] { ++gameTaps; });

        SimulatedAdNetworkSettings settings;
        // Equal bounds make each load take one second and a fill rate of 1 leaves none to chance,
        // so Run(1.0) is enough before a show.
        settings.loadLatencyMinSeconds = settings.loadLatencyMaxSeconds = 1.0;
        settings.fillRate = 1.0;
        settings.seed = 5u;
        settings.interstitialClosableAfterSeconds = 5.0;
        settings.rewardedRewardAfterSeconds = 10.0;
        network = std::make_unique<SimulatedAdNetwork>(settings, loop, reachability);
        network->SetPresenter(ObjectRef<IAdPresenter>(&presenter, &presenter));
        // Init also starts the first rewarded video load, which is why the rewarded test waits a
        // second without asking for one.
        network->Init("key");
        subscriptions.Add(network->InterstitialClosed().Subscribe([this] { ++closedCallbacks; }));
        subscriptions.Add(network->RewardedVideoRewarded().Subscribe([this] { ++rewards; }));
    }

    void Run(double seconds) {
        // A frame is a tenth of a second, and adding 0.5 before the cut rounds to the nearest
        // count: 0.1 seconds gives 1.5 and so 1 frame.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            loop.Step(0.1f);
        }
    }
    // A finger tap at the centre of the object's rectangle, through the event system.
    void Tap(const SceneObject& object) {
        // The pixel is worked out with the overlay's canvas, so the object must belong to it.
        // Visibility is not checked, which lets a test tap where a hidden button was.
        Canvas& canvas = *presenter.GetSceneObject().GetComponent<Canvas>();
        const Vector2 pixel = canvas.WorldToScreen(object.GetRectTransform()->WorldRect()).Center();
        events.OnPointerDown(OVERLAY_FINGER, pixel);
        events.OnPointerUp(OVERLAY_FINGER, pixel);
    }
    const SceneObject& Close() const { return presenter.CloseButton()->GetSceneObject(); }
    std::string Countdown() const { return presenter.CountdownText()->GetText(); }

    Screen::Scope screen{ScreenInfo{{1080, 1920}, {}, Screen::REFERENCE_DPI}};
    FrameLoop loop;
    SceneManager scenes;
    std::vector<FrameHook> hooks;
    // Members are built in this order and destroyed in reverse: the presenter needs `scenes`
    // before it, and the network that refers to the presenter is gone before the scenes are.
    AdOverlayPresenter& presenter = AdOverlayPresenter::Create(scenes.CreateScene("Start", 0));
    EventSystem events{scenes};
    FixedNetworkReachability reachability{true};
    std::unique_ptr<SimulatedAdNetwork> network;
    Subscription gameClicks;
    CompositeDisposable subscriptions;
    int gameTaps = 0;
    int closedCallbacks = 0;
    int rewards = 0;
};

TEST_F(AdOverlayPresenterTest, OverlayCanvasDrawsAboveTheGameCanvasesLoadedAfterIt) {
    std::vector<Canvas*> canvases;
    CollectRootCanvases(scenes, canvases);
    ASSERT_EQ(canvases.size(), 2u);
    // The back of the list is the canvas drawn on top.
    EXPECT_EQ(canvases.back(), presenter.GetSceneObject().GetComponent<Canvas>());
    EXPECT_FALSE(presenter.IsFullScreenShown());
    EXPECT_FALSE(presenter.IsBannerShown());
}

TEST_F(AdOverlayPresenterTest, InterstitialCountsDownAndItsCloseButtonWorksOnlyAfterwards) {
    network->LoadInterstitial();
    Run(1.0);
    network->ShowInterstitial();
    Run(0.1);
    EXPECT_TRUE(presenter.IsFullScreenShown());
    EXPECT_EQ(presenter.TitleText()->GetText(), "Simulated\ninterstitial");
    // The text rounds up: 4.9 seconds are left after one frame, shown as 5, and 2.9 after two more
    // seconds, shown as 3.
    EXPECT_EQ(Countdown(), "Close in 5");

    Tap(Close());
    Run(2.0);
    EXPECT_EQ(Countdown(), "Close in 3");
    EXPECT_TRUE(presenter.IsFullScreenShown());
    EXPECT_EQ(gameTaps, 0);  // the overlay takes the touches meant for the game

    // Brings the time on screen to 5.1 seconds, just past the limit of 5.
    Run(3.0);
    EXPECT_EQ(Countdown(), "");
    EXPECT_TRUE(presenter.CloseButton()->IsInteractable());
    Tap(Close());
    EXPECT_FALSE(presenter.IsFullScreenShown());
    EXPECT_EQ(network->FullScreenAd(), std::nullopt);
    // The tap itself hides the ad, but the closed callback arrives only with the next frame.
    Run(0.1);
    EXPECT_EQ(closedCallbacks, 1);
    Tap(Close());  // hidden now: the tap reaches the game
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdOverlayPresenterTest, RewardedVideoShowsItsRewardCountdownAndCanBeLeftAnyTime) {
    Run(1.0);
    network->ShowRewardedVideo();
    Run(0.1);
    EXPECT_EQ(Countdown(), "Reward in 10");
    // The countdown concerns only the reward here, so the button works from the first frame,
    // unlike the interstitial's.
    EXPECT_TRUE(presenter.CloseButton()->IsInteractable());
    Run(10.0);
    EXPECT_EQ(Countdown(), "Reward earned");
    EXPECT_EQ(rewards, 1);
    Tap(Close());
    EXPECT_FALSE(presenter.IsFullScreenShown());
}

TEST_F(AdOverlayPresenterTest, BannerIsAStripAtTheBottomEdge) {
    network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    Run(1.0);
    network->DisplayBanner();
    ASSERT_TRUE(presenter.IsBannerShown());
    EXPECT_EQ(presenter.BannerText()->GetText(), "Simulated banner");
    Canvas& canvas = *presenter.GetSceneObject().GetComponent<Canvas>();
    // The text's parent is the strip itself. In pixels of the 1080 by 1920 screen it spans the
    // full width, and y is 0 at the bottom edge.
    const Rect strip = canvas.WorldToScreen(
        presenter.BannerText()->GetSceneObject().Parent()->GetRectTransform()->WorldRect());
    EXPECT_NEAR(strip.y, 0.0f, 0.5f);
    EXPECT_NEAR(strip.width, 1080.0f, 0.5f);
    EXPECT_NEAR(strip.height, 160.0f, 0.5f);
    network->HideBanner();
    EXPECT_FALSE(presenter.IsBannerShown());
}

}  // namespace
}  // namespace Platform
