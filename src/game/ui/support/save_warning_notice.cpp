/*
 * Builds a banner at the top of the screen and shows it for a limited time when the preference
 * store reports failing saves. Create makes the root object with its canvas, adds the notice and
 * hands it the store; Awake builds the child objects and leaves the banner hidden; Update polls
 * the store and drives the visibility. Only the child banner is switched on and off, not the
 * component's own object, so polling can go on while nothing is shown.
 */
#include "game/ui/support/save_warning_notice.h"

#include <stdexcept>
#include <string>

#include "platform/math/color.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/safe_area_fitter.h"
#include "platform/ui/text.h"

namespace Game::Ui {
namespace {

// The game's brown and cream, with its orange as an edge.
constexpr Platform::Color BROWN{0x6b / 255.0f, 0x3e / 255.0f, 0x26 / 255.0f, 0.96f};
constexpr Platform::Color CREAM{0xff / 255.0f, 0xf8 / 255.0f, 0xee / 255.0f, 1.0f};
constexpr Platform::Color ORANGE{0xe8 / 255.0f, 0x74 / 255.0f, 0x3b / 255.0f, 1.0f};
constexpr float MARGIN = 32.0f;
// Includes the orange edge: the brown panel inside is 190 - 2 * 10 = 170 high.
constexpr float HEIGHT = 190.0f;
constexpr float EDGE = 10.0f;

Platform::SceneObject& AddFilling(Platform::SceneObject& parent, std::string name) {
    Platform::SceneObject& child = parent.AddChild(std::move(name), Platform::TransformKind::Rect);
    child.GetRectTransform()->SetFillParent();
    return child;
}

}  // namespace

SaveWarningNotice& SaveWarningNotice::Create(Platform::Scene& scene,
                                             const Platform::IPreferenceStore& store) {
    Platform::SceneObject& root = scene.CreateObject(std::string(OBJECT_NAME), Platform::TransformKind::Rect);
    // The canvas has to be added before the notice, because the notice's Awake throws when the
    // root has none.
    root.AddComponent<Platform::Canvas>().SetSortingOrder(SORTING_ORDER);
    SaveWarningNotice& notice = root.AddComponent<SaveWarningNotice>();
    // Assigned after the component is added, so Awake must not rely on the store; Update does
    // nothing until it is set.
    notice._store = &store;
    return notice;
}

std::unique_ptr<Platform::Component> SaveWarningNotice::Clone() const {
    throw std::logic_error(
        "SaveWarningNotice: the notice cannot be copied; make it once with SaveWarningNotice::Create");
}

void SaveWarningNotice::Awake() {
    Platform::SceneObject& root = GetSceneObject();
    if (root.GetComponent<Platform::Canvas>() == nullptr) {
        throw std::logic_error(
            "SaveWarningNotice: its object has no Canvas; make the notice with SaveWarningNotice::Create");
    }
    Platform::SceneObject& safe = AddFilling(root, "SafeArea");
    safe.AddComponent<Platform::SafeAreaFitter>();
    Platform::SceneObject& notice = safe.AddChild("Notice", Platform::TransformKind::Rect);
    Platform::RectTransform& rect = *notice.GetRectTransform();
    // Both anchors sit on the parent's top edge and span its width, so the banner is 2 * 32 = 64
    // narrower than the parent and exactly HEIGHT high. The pivot at the top makes it hang 32
    // below that edge.
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -MARGIN});
    rect.SetSizeDelta({-2.0f * MARGIN, HEIGHT});
    Platform::Image& edge = notice.AddComponent<Platform::Image>();
    edge.SetColor(ORANGE);
    // None of the banner's graphics is a raycast target, so it does not catch touches meant for
    // the controls beneath it.
    edge.SetRaycastTarget(false);
    Platform::SceneObject& panel = AddFilling(notice, "Panel");
    // The inset leaves a strip of the parent's orange image visible around the panel as its
    // border.
    panel.GetRectTransform()->SetSizeDelta({-2.0f * EDGE, -2.0f * EDGE});
    Platform::Image& background = panel.AddComponent<Platform::Image>();
    background.SetColor(BROWN);
    background.SetRaycastTarget(false);
    Platform::SceneObject& label = AddFilling(notice, "Message");
    // Takes 128 off the banner's width but only 20 off its height, so lines wrap well before they
    // reach the panel's sides.
    label.GetRectTransform()->SetSizeDelta({-4.0f * MARGIN, -2.0f * EDGE});
    Platform::Text& text = label.AddComponent<Platform::Text>();
    text.SetFontSize(40.0f);
    text.SetColor(CREAM);
    text.SetAlignment(Platform::TextAlignment::Center);
    text.SetVerticalAlignment(Platform::TextVerticalAlignment::Middle);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    text.SetText(std::string(MESSAGE));
    _message = &text;
    notice.SetActive(false);
    _notice = &notice;
}

void SaveWarningNotice::Update(float deltaTime) {
    Platform::SceneObject* notice = _notice.Get();
    if (notice == nullptr || _store == nullptr) {
        return;
    }
    // Update never clears this flag once it is set, so a later failure does not bring the banner
    // back.
    if (!_wasShown) {
        if (_store->SavesFailing()) {
            _wasShown = true;
            _secondsLeft = SHOW_SECONDS;
            notice->SetActive(true);
        }
        return;
    }
    if (notice->ActiveSelf()) {
        _secondsLeft -= deltaTime;
        // Hides on timeout or as soon as saves work again, whichever comes first. The frame that
        // shows the banner returns earlier, so its delta time is not counted.
        if (_secondsLeft <= 0.0f || !_store->SavesFailing()) {
            notice->SetActive(false);
        }
    }
}

bool SaveWarningNotice::IsShown() const {
    const Platform::SceneObject* notice = _notice.Get();
    // Before Awake has built the banner, or once it is destroyed, the reference is empty and
    // counts as not shown.
    return notice != nullptr && notice->ActiveSelf();
}

}  // namespace Game::Ui
