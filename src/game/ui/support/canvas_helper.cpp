/*
 * Turns the canvas's safe area from pixels into fractional anchors on the object's own rectangle,
 * once from Awake and again whenever ApplySafeArea is called.
 */
#include "game/ui/support/canvas_helper.h"

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

void CanvasHelper::Awake() {
    // Must be looked up before ApplySafeArea, which returns without doing anything while this
    // pointer is null.
    _safeAreaTransform = GetSceneObject().GetRectTransform();
    ApplySafeArea();
}

void CanvasHelper::ApplySafeArea() {
    if (_safeAreaTransform == nullptr) {
        return;
    }
    const Platform::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr) {
        Platform::Log::Warning("CanvasHelper: " + GetSceneObject().Path() +
                               " has no canvas; its rectangle is not fitted to the safe area");
        return;
    }
    // A canvas always measures a screen of at least one pixel, so the divisions are safe.
    Platform::Rect safeArea = canvas->SafeArea();
    Platform::Rect pixels = canvas->PixelRect();
    // On a 1000 by 2000 canvas, a safe area at (0, 100) sized 1000 by 1800 gives the anchors (0,
    // 0.05) and (1, 0.95).
    _safeAreaTransform->SetAnchorMin({safeArea.x / pixels.width, safeArea.y / pixels.height});
    _safeAreaTransform->SetAnchorMax(
        {(safeArea.x + safeArea.width) / pixels.width, (safeArea.y + safeArea.height) / pixels.height});
}

void CanvasHelper::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_canvas);
}

}  // namespace Game::Ui
