/*
 * Turns scene objects into screen positions and screen positions back into objects, so automated
 * play can aim where a press would land. ScreenRect maps an object's rectangle through the canvas
 * at the top of its parent chain. FindPoint samples that rectangle and asks ObjectAt, which
 * raycasts, what lies at each sample, and FindClickPoint is FindPoint with a test for the click
 * handler.
 */
#include "app/autoplay/screen_reader.h"

#include <array>

#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/execute_events.h"

namespace Game::Autoplay {
namespace {

// Sample positions across a rectangle, as fractions of its size: the centre first, then rings outward,
// staying clear of the border where a neighbour's frame may overlap.
constexpr std::array<float, 5> READER_SAMPLE_FRACTIONS{0.5f, 0.35f, 0.65f, 0.2f, 0.8f};

}  // namespace

std::optional<Platform::Rect> ScreenReader::ScreenRect(const Platform::SceneObject& object) {
    const Platform::RectTransform* rect = object.GetRectTransform();
    if (rect == nullptr) {
        return std::nullopt;
    }
    // The canvas is looked up on the topmost ancestor alone; a canvas further down the chain is
    // not considered.
    const Platform::SceneObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    const Platform::Canvas* canvas = root->GetComponent<Platform::Canvas>();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    return canvas->WorldToScreen(rect->WorldRect());
}

Platform::SceneObject* ScreenReader::ObjectAt(const Platform::Vector2& screenPoint) const {
    const Platform::RaycastResult hit = _events.Raycast(screenPoint);
    return hit.object.Get();
}

std::optional<Platform::Vector2> ScreenReader::FindPoint(const Platform::SceneObject& object,
                                                         const HitTest& accepts) const {
    if (!IsShown(&object)) {
        return std::nullopt;
    }
    const std::optional<Platform::Rect> rect = ScreenRect(object);
    // An empty rectangle has no inside to press, so it is refused before sampling.
    if (!rect || rect->width <= 0.0f || rect->height <= 0.0f) {
        return std::nullopt;
    }
    for (float fy : READER_SAMPLE_FRACTIONS) {
        for (float fx : READER_SAMPLE_FRACTIONS) {
            // For a rectangle at x 100, y 50, sized 200 by 100, the first two samples are (200,
            // 100) and (170, 100).
            const Platform::Vector2 point{rect->x + rect->width * fx, rect->y + rect->height * fy};
            Platform::SceneObject* hit = ObjectAt(point);
            if (hit != nullptr && accepts(*hit)) {
                return point;
            }
        }
    }
    return std::nullopt;
}

std::optional<Platform::Vector2> ScreenReader::FindClickPoint(const Platform::SceneObject& target) const {
    return FindPoint(target, [&target](Platform::SceneObject& hit) {
        // Comparing the handler, not the hit itself, lets a child graphic count as its button.
        return Platform::ExecuteEvents::GetEventHandler<Platform::IPointerClickHandler>(&hit) == &target;
    });
}

}  // namespace Game::Autoplay
