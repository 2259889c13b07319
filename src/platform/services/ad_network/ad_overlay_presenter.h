#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/services/ad_network/ad_presenter.h"

namespace Platform {

class Button;
class Canvas;
class Scene;
class SceneObject;
class Text;

// Shows the simulated network's ads on a canvas of their own that draws above every game canvas: a
// full-screen overlay (an "Ad" badge, the network and ad unit, a countdown and a close button) that
// takes every touch while it is up, and a banner strip at the bottom or top edge, both inside the
// screen's safe area. The objects exist whether or not anything is rendered, so a headless run or a
// test can read the countdown and press the close button with real pointer events.
//
// Node names, for tests and scripted players: "AdOverlay/FullScreen/SafeArea/CloseButton",
// ".../Countdown", ".../Title", ".../AdBadge"; "AdOverlay/BannerArea/Banner".
class AdOverlayPresenter final : public Component, public IAdPresenter {
public:
    static constexpr std::string_view OBJECT_NAME = "AdOverlay";
    // Above any game canvas (they use orders around 0).
    static constexpr int SORTING_ORDER = 1000;

    // Creates the overlay's root object with its canvas in `scene` (the start scene, which lives for
    // the run) and returns its presenter.
    static AdOverlayPresenter& Create(Scene& scene);

    AdOverlayPresenter() = default;
    // The overlay builds its own children; copying it would duplicate them. Throws std::logic_error.
    std::unique_ptr<Component> Clone() const override;

    void ShowFullScreen(const FullScreenAdContent& content, std::function<void()> onCloseClicked) override;
    void UpdateFullScreen(float secondsLeft, bool closable) override;
    void HideFullScreen() override;
    void ShowBanner(const std::string& networkName, const std::string& adUnit,
                    BannerPosition position) override;
    void HideBanner() override;

    bool IsFullScreenShown() const;
    bool IsBannerShown() const;
    // The parts, for tests and scripted players; nullptr before the presenter woke.
    Button* CloseButton() const { return _closeButton.Get(); }
    const Text* CountdownText() const { return _countdown.Get(); }
    const Text* TitleText() const { return _title.Get(); }
    const Text* BannerText() const { return _bannerText.Get(); }

protected:
    // Builds the overlay under the object, which must carry a Canvas (std::logic_error otherwise).
    void Awake() override;

private:
    void OnCloseButton();

    ObjectRef<SceneObject> _fullScreen;
    ObjectRef<SceneObject> _banner;
    ObjectRef<Text> _title;
    ObjectRef<Text> _countdown;
    ObjectRef<Text> _bannerText;
    ObjectRef<Button> _closeButton;
    Subscription _closeListener;
    std::function<void()> _onCloseClicked;
    FullScreenAdKind _kind = FullScreenAdKind::Interstitial;
    bool _closable = false;
};

}  // namespace Platform
