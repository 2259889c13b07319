/*
 * Builds the ad overlay's object tree once in Awake and afterwards only switches parts on and off
 * and changes their texts. Create puts the canvas and the presenter on one root; the full-screen
 * ad and the banner are separate branches under it, so either can show without the other. For a
 * full-screen ad, ShowFullScreen stores the callback and locks the close button, UpdateFullScreen
 * sets the countdown and unlocks it, and HideFullScreen drops the callback. Parts are reached
 * through references that are tested before use.
 */
#include "platform/services/ad_network/ad_overlay_presenter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/safe_area_fitter.h"
#include "platform/ui/text.h"

namespace Platform {

namespace {

constexpr Color SHADE{0.07f, 0.07f, 0.09f, 1.0f};
constexpr Color BADGE{0.98f, 0.80f, 0.18f, 1.0f};
constexpr Color INK{0.07f, 0.07f, 0.09f, 1.0f};
constexpr Color PAPER{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color BANNER{0.90f, 0.92f, 0.95f, 1.0f};
constexpr float MARGIN = 40.0f;
constexpr float BANNER_HEIGHT = 160.0f;

// A child placed by anchors, pivot, offset from the anchor and size, in reference units.
SceneObject& AddPlaced(SceneObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pivot, Vector2 position, Vector2 size) {
    SceneObject& child = parent.AddChild(std::move(name), TransformKind::Rect);
    RectTransform& rect = *child.GetRectTransform();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return child;
}

SceneObject& AddFilling(SceneObject& parent, std::string name) {
    SceneObject& child = parent.AddChild(std::move(name), TransformKind::Rect);
    child.GetRectTransform()->SetFillParent();
    return child;
}

Text& AddLabel(SceneObject& object, float size, const Color& color) {
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(TextAlignment::Center);
    text.SetVerticalAlignment(TextVerticalAlignment::Middle);
    text.SetWrap(false);
    return text;
}

// A yellow "Ad" mark, as ads must be labelled.
void AddBadge(SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size, float fontSize) {
    // The anchor serves as pivot too, so the badge's matching corner or edge is what the offset
    // moves: anchor (0, 1) with offset (40, -40) puts its top left corner 40 units in from the
    // left and 40 down.
    SceneObject& badge = AddPlaced(parent, "AdBadge", anchor, anchor, anchor, position, size);
    badge.AddComponent<Image>().SetColor(BADGE);
    // The badge takes no touches itself.
    badge.GetComponent<Image>()->SetRaycastTarget(false);
    AddLabel(AddFilling(badge, "Label"), fontSize, INK).SetText("Ad");
}

}  // namespace

AdOverlayPresenter& AdOverlayPresenter::Create(Scene& scene) {
    SceneObject& root = scene.CreateObject(std::string(OBJECT_NAME), TransformKind::Rect);
    // The canvas must be on the object before the presenter, because Awake looks for it and throws
    // without one.
    root.AddComponent<Canvas>().SetSortingOrder(SORTING_ORDER);
    return root.AddComponent<AdOverlayPresenter>();
}

std::unique_ptr<Component> AdOverlayPresenter::Clone() const {
    throw std::logic_error(
        "AdOverlayPresenter: the ad overlay cannot be copied; make it once with AdOverlayPresenter::Create");
}

void AdOverlayPresenter::Awake() {
    SceneObject& root = GetSceneObject();
    if (root.GetComponent<Canvas>() == nullptr) {
        throw std::logic_error(
            "AdOverlayPresenter: its object has no Canvas; make the overlay with AdOverlayPresenter::Create");
    }

    SceneObject& fullScreen = AddFilling(root, "FullScreen");
    // The shade takes every touch, so nothing of the game underneath reacts while an ad is up.
    fullScreen.AddComponent<Image>().SetColor(SHADE);
    // The safe area sits inside the shade, so the shade still covers the whole canvas while the
    // texts and the button stay within the inset.
    SceneObject& safe = AddFilling(fullScreen, "SafeArea");
    safe.AddComponent<SafeAreaFitter>();
    AddBadge(safe, {0.0f, 1.0f}, {MARGIN, -MARGIN}, {150.0f, 90.0f}, 56.0f);
    // Title and countdown are both centred and do not overlap: the title reaches from 10 to 310
    // units above the middle, the countdown from 50 to 190 below it.
    SceneObject& title =
        AddPlaced(safe, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f}, {900.0f, 300.0f});
    _title = &AddLabel(title, 72.0f, PAPER);
    SceneObject& countdown = AddPlaced(safe, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.0f, -120.0f}, {900.0f, 140.0f});
    _countdown = &AddLabel(countdown, 64.0f, BADGE);
    SceneObject& close = AddPlaced(safe, "CloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                   {-MARGIN, -MARGIN}, {140.0f, 140.0f});
    close.AddComponent<Image>().SetColor(PAPER);
    Button& button = close.AddComponent<Button>();
    AddLabel(AddFilling(close, "Label"), 72.0f, INK).SetText("X");
    _closeButton = &button;
    // Presses go through OnCloseButton, not straight to the stored callback, so the callback can
    // change from ad to ad while this one listener stays.
    _closeListener = button.OnClick().AddListener([this] { OnCloseButton(); });
    fullScreen.SetActive(false);
    _fullScreen = &fullScreen;

    SceneObject& bannerArea = AddFilling(root, "BannerArea");
    bannerArea.AddComponent<SafeAreaFitter>();
    // Anchors from 0 to 1 across with a width delta of 0 make the strip as wide as its area; only
    // the height is fixed. ShowBanner later changes the vertical anchors and the pivot.
    SceneObject& banner = AddPlaced(bannerArea, "Banner", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                    {0.0f, 0.0f}, {0.0f, BANNER_HEIGHT});
    banner.AddComponent<Image>().SetColor(BANNER);
    AddBadge(banner, {0.0f, 0.5f}, {24.0f, 0.0f}, {100.0f, 64.0f}, 40.0f);
    // The label is 200 units narrower than the strip and shifted 60 to the right, so it runs from
    // 160 to 40 short of the right end. That clears the badge, which covers 24 to 124.
    SceneObject& bannerLabel =
        AddPlaced(banner, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {60.0f, 0.0f}, {-200.0f, 0.0f});
    _bannerText = &AddLabel(bannerLabel, 44.0f, INK);
    banner.SetActive(false);
    _banner = &banner;
}

void AdOverlayPresenter::ShowFullScreen(const FullScreenAdContent& content,
                                        std::function<void()> onCloseClicked) {
    // Kept because UpdateFullScreen is not told the kind and words the countdown by it.
    _kind = content.kind;
    _onCloseClicked = std::move(onCloseClicked);
    if (Text* title = _title.Get()) {
        title->SetText(content.networkName + "\n" + content.adUnit);
    }
    if (SceneObject* fullScreen = _fullScreen.Get()) {
        fullScreen->SetActive(true);
        // Drawn over the banner strip, which may stay up underneath.
        fullScreen->SetAsLastSibling();
    }
    // The network sends the first countdown right after; until then nothing can be pressed.
    _closable = false;
    if (Text* countdown = _countdown.Get()) {
        countdown->SetText("");
    }
    if (Button* button = _closeButton.Get()) {
        button->SetInteractable(false);
    }
}

void AdOverlayPresenter::UpdateFullScreen(float secondsLeft, bool closable) {
    _closable = closable;
    // Rounded up so that 0 appears only when the time is really over: 2.1 shows 3, 0.2 shows 1,
    // and a negative rest counts as 0. At 0 an interstitial shows no text, while a rewarded ad
    // says the reward is earned.
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    std::string text;
    if (_kind == FullScreenAdKind::Rewarded) {
        text = whole > 0 ? "Reward in " + std::to_string(whole) : "Reward earned";
    } else if (whole > 0) {
        text = "Close in " + std::to_string(whole);
    }
    if (Text* countdown = _countdown.Get()) {
        countdown->SetText(std::move(text));
    }
    if (Button* button = _closeButton.Get()) {
        button->SetInteractable(closable);
    }
}

void AdOverlayPresenter::HideFullScreen() {
    // Drops whatever the callback captured, so the overlay cannot call into its owner after the ad
    // is gone.
    _onCloseClicked = nullptr;
    _closable = false;
    if (SceneObject* fullScreen = _fullScreen.Get()) {
        fullScreen->SetActive(false);
    }
}

void AdOverlayPresenter::ShowBanner(const std::string& networkName, const std::string& adUnit,
                                    BannerPosition position) {
    SceneObject* banner = _banner.Get();
    if (banner == nullptr) {
        return;
    }
    // One value sets both anchors and the pivot, so the strip lies against the chosen edge and
    // extends inwards: at 1 its top side meets the top of the area. A call while the banner is
    // already up moves and relabels it.
    const float edge = position == BannerPosition::Bottom ? 0.0f : 1.0f;
    RectTransform& rect = *banner->GetRectTransform();
    rect.SetAnchorMin({0.0f, edge});
    rect.SetAnchorMax({1.0f, edge});
    rect.SetPivot({0.5f, edge});
    if (Text* label = _bannerText.Get()) {
        label->SetText(networkName + " " + adUnit);
    }
    banner->SetActive(true);
}

void AdOverlayPresenter::HideBanner() {
    if (SceneObject* banner = _banner.Get()) {
        banner->SetActive(false);
    }
}

bool AdOverlayPresenter::IsFullScreenShown() const {
    const SceneObject* fullScreen = _fullScreen.Get();
    // Reads the object's own switch, the one ShowFullScreen and HideFullScreen set.
    return fullScreen != nullptr && fullScreen->ActiveSelf();
}

bool AdOverlayPresenter::IsBannerShown() const {
    const SceneObject* banner = _banner.Get();
    return banner != nullptr && banner->ActiveSelf();
}

void AdOverlayPresenter::OnCloseButton() {
    // Checked here as well as on the button, so a press does nothing before the ad is closable or
    // once it has been hidden.
    if (!_closable || !_onCloseClicked) {
        return;
    }
    // Copied: the callback usually hides the overlay, which forgets it.
    std::function<void()> onClose = _onCloseClicked;
    onClose();
}

}  // namespace Platform
