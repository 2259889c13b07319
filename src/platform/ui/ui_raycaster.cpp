/*
 * Finds the topmost graphic at a screen point by walking the tree of each collected root canvas in
 * drawing order, where a later hit replaces an earlier one.
 */
#include "platform/ui/ui_raycaster.h"

#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/root_canvases.h"
#include "platform/ui/ui_tree_walk.h"

namespace Platform {
namespace {

// Keeps the last hit graphic: later ones are drawn on top.
struct HitVisitor {
    Vector2 point{0.0f};
    Graphic* hit = nullptr;

    void Visit(Graphic& graphic, const UiWalkState& state, const UiNodePlacement& node) {
        if (!graphic.RaycastTarget() || !state.blocksRaycasts) {
            return;
        }
        if (state.clipped && !state.clip.Contains(point)) {
            return;
        }
        if (graphic.IsRaycastHit(point, node.worldRect)) {
            hit = &graphic;
        }
    }
    // Nothing to stack here: the walk hands Visit the intersected clip in its state, and calls
    // these two only because the renderer's visitor needs them.
    void PushClip(const Rect& /*clip*/) {}
    void PopClip() {}
};

}  // namespace

UiRaycaster::UiRaycaster(const SceneManager& scenes) : _scenes(scenes) {
    _canvases.reserve(8);
}

RaycastResult UiRaycaster::Raycast(const Vector2& screenPosition) {
    CollectRootCanvases(_scenes, _canvases);
    RaycastResult result;
    result.screenPosition = screenPosition;
    for (Canvas* canvas : _canvases) {
        HitVisitor visitor;
        // Converted anew for each canvas, since the hit tests below compare the point with
        // rectangles of that canvas's own tree.
        visitor.point = canvas->ScreenToCanvas(screenPosition);
        WalkUiTree(canvas->GetSceneObject(), visitor);
        // A canvas without a hit leaves the result of an earlier canvas standing.
        if (visitor.hit != nullptr) {
            result.object = &visitor.hit->GetSceneObject();
            result.graphic = visitor.hit;
            result.canvas = canvas;
            result.worldPosition = canvas->ScreenToWorld(screenPosition);
        }
    }
    return result;
}

}  // namespace Platform
