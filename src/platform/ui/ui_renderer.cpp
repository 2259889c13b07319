/*
 * Draws the collected root canvases one after another, walking each tree with a visitor that
 * passes placement, opacity and clips on to the graphics and the backend.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>

#include "platform/render/render_backend.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/root_canvases.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_tree_walk.h"

namespace Platform {
namespace {

struct DrawVisitor {
    UiDrawContext context;
    std::size_t drawn = 0;

    void Visit(Graphic& graphic, const UiWalkState& state, const UiNodePlacement& node) {
        // Leaves before Draw, so a graphic whose groups multiply to opacity 0 is neither drawn nor
        // counted.
        if (state.alpha <= 0.0f) {
            return;
        }
        context.alpha = state.alpha;
        context.rect = node.worldRect;
        context.worldScaleY = node.worldScaleY;
        graphic.Draw(context);
        ++drawn;
    }
    // The walk passes a world-space clip already intersected with the outer ones; the backend gets
    // it in screen space.
    void PushClip(const Rect& clip) { context.backend.PushClip(context.ToScreen(clip)); }
    void PopClip() { context.backend.PopClip(); }
};

}  // namespace

UiRenderer::UiRenderer(const SceneManager& scenes, IRenderBackend& backend)
    : _scenes(scenes), _backend(backend) {
    _canvases.reserve(8);
}

void UiRenderer::Draw() {
    CollectRootCanvases(_scenes, _canvases);
    _drawnGraphics = 0;
    // Without this test an empty list would send a scale hint of 0.
    if (!_canvases.empty()) {
        float largest = 0.0f;
        for (const Canvas* canvas : _canvases) {
            largest = std::max(largest, canvas->ScaleFactor());
        }
        _backend.SetPictureScaleHint(largest);
    }
    for (Canvas* canvas : _canvases) {
        // A fresh visitor per canvas, because the context is bound to one canvas and the count
        // starts at 0.
        DrawVisitor visitor{UiDrawContext{_backend, *canvas}};
        WalkUiTree(canvas->GetSceneObject(), visitor);
        _drawnGraphics += visitor.drawn;
    }
}

}  // namespace Platform
