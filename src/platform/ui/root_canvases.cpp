/*
 * Gathers the canvases to draw by walking the scenes' root objects, skipping inactive or disabled
 * ones and sorting the rest as they are found.
 */
#include "platform/ui/root_canvases.h"

#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"

namespace Platform {

void CollectRootCanvases(const SceneManager& scenes, std::vector<Canvas*>& out) {
    out.clear();
    for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
        const Scene& scene = scenes.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            const SceneObject& root = scene.RootAt(r);
            if (!root.IsActiveInHierarchy()) {
                continue;
            }
            Canvas* canvas = root.GetComponent<Canvas>();
            if (canvas == nullptr || !canvas->IsEnabled()) {
                continue;
            }
            // Refreshed before its SortingOrder is compared, and before the caller sees it.
            canvas->Refresh();
            // Insertion keeps equal orders in scene order and needs no scratch memory.
            std::size_t at = out.size();
            out.push_back(canvas);
            // The strict comparison stops at an equal order: with orders 0, 2 present, a new 0
            // lands between them.
            while (at > 0 && out[at - 1]->SortingOrder() > canvas->SortingOrder()) {
                out[at] = out[at - 1];
                --at;
            }
            out[at] = canvas;
        }
    }
}

}  // namespace Platform
