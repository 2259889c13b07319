/*
 * Turns the screen's safe area into anchors for a rectangle. ApplySafeArea refreshes the root
 * canvas, divides the safe area by its pixel size and remembers the screen version it used.
 * LateUpdate compares that version with the current one, so the fit is redone only after a change.
 */
#include "platform/ui/safe_area_fitter.h"

#include <stdexcept>
#include <string>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace Platform {

SafeAreaAnchors ComputeSafeAreaAnchors(const Rect& safeArea, const Rect& pixelRect) {
    // The negated comparisons also reject NaN, which would otherwise reach the anchors.
    if (!(pixelRect.width > 0.0f) || !(pixelRect.height > 0.0f)) {
        throw std::invalid_argument("ComputeSafeAreaAnchors: the screen rectangle " +
                                    std::to_string(pixelRect.width) + "x" + std::to_string(pixelRect.height) +
                                    " has no area");
    }
    SafeAreaAnchors anchors;
    // On a 2000 pixel high screen, a safe area with y 100 and height 1800 gives anchors 0.05 and
    // 0.95.
    anchors.min = Vector2{safeArea.x / pixelRect.width, safeArea.y / pixelRect.height};
    anchors.max = Vector2{(safeArea.x + safeArea.width) / pixelRect.width,
                          (safeArea.y + safeArea.height) / pixelRect.height};
    return anchors;
}

void SafeAreaFitter::ApplySafeArea() {
    SceneObject& object = GetSceneObject();
    RectTransform* rect = object.GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    _screenVersion = Screen::Version();
    const SceneObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // Only the topmost ancestor is asked for a canvas; without one, the whole screen serves as the
    // pixel rectangle.
    Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas != nullptr) {
        // The parent rectangles must already fit the screen whose safe area is applied.
        canvas->Refresh();
    }
    Rect pixels = canvas != nullptr ? canvas->PixelRect()
                                    : Rect{0.0f, 0.0f, static_cast<float>(Screen::Size().x),
                                           static_cast<float>(Screen::Size().y)};
    SafeAreaAnchors anchors = ComputeSafeAreaAnchors(Screen::SafeArea(), pixels);
    rect->SetAnchorMin(anchors.min);
    rect->SetAnchorMax(anchors.max);
}

void SafeAreaFitter::Awake() {
    ApplySafeArea();
}

void SafeAreaFitter::LateUpdate(float /*deltaTime*/) {
    // Changes missed while following is off leave the stored version stale, so turning it on
    // refits at the next update.
    if (_followChanges && _screenVersion != Screen::Version()) {
        ApplySafeArea();
    }
}

}  // namespace Platform
