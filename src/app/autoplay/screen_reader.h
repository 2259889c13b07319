#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/rect.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"

namespace Game::Autoplay {

// What a player sees on the screen, read from the loaded scenes without changing anything: where an
// object is drawn in screen pixels, what lies under a point, and where a finger would land on an object
// rather than on something drawn over it.
class ScreenReader {
public:
    // Accepts the object that a press at a point would reach.
    using HitTest = std::function<bool(Platform::SceneObject& hit)>;

    ScreenReader(const Platform::SceneManager& scenes, Platform::EventSystem& events)
        : _scenes(scenes), _events(events) {}

    // The first component of type T, depth-first through the scenes in load order, on an object that is
    // active in the hierarchy (or on any object, with includeInactive); nullptr if there is none.
    template <class T>
    T* Find(bool includeInactive = false) const;

    // Whether the object and its parents are active.
    static bool IsShown(const Platform::SceneObject* object) {
        return object != nullptr && object->IsActiveInHierarchy();
    }
    // The object's rectangle in screen pixels, through its root canvas; nothing for an object without
    // a rectangle or outside a canvas.
    static std::optional<Platform::Rect> ScreenRect(const Platform::SceneObject& object);

    // The object under a screen point now (the topmost graphic that takes raycasts), or nullptr.
    Platform::SceneObject* ObjectAt(const Platform::Vector2& screenPoint) const;
    // A point inside the object's screen rectangle (its centre first, then a grid across it) at which
    // `accepts` takes the object under the point; nothing when no sampled point qualifies.
    std::optional<Platform::Vector2> FindPoint(const Platform::SceneObject& object,
                                               const HitTest& accepts) const;
    // A point at which a press and a release reach `target` as a click: the first click handler up from
    // the object under the point is `target`.
    std::optional<Platform::Vector2> FindClickPoint(const Platform::SceneObject& target) const;

private:
    const Platform::SceneManager& _scenes;
    Platform::EventSystem& _events;
};

template <class T>
T* ScreenReader::Find(bool includeInactive) const {
    for (std::size_t s = 0; s < _scenes.SceneCount(); ++s) {
        const Platform::Scene& scene = _scenes.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            const Platform::SceneObject& root = scene.RootAt(r);
            if (!includeInactive && !root.IsActiveInHierarchy()) {
                continue;
            }
            if (T* found = root.GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace Game::Autoplay
