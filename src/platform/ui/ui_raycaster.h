#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/raycast_result.h"

namespace Platform {

class Canvas;
class SceneManager;

// Finds what lies under a screen point: the topmost graphic, in drawing order over every root canvas,
// that is active, enabled, a raycast target, inside every clip above it and not under a canvas group
// that blocks no raycasts. Nothing under the point gives an invalid result.
class UiRaycaster {
public:
    explicit UiRaycaster(const SceneManager& scenes);

    RaycastResult Raycast(const Vector2& screenPosition);

private:
    const SceneManager& _scenes;
    std::vector<Canvas*> _canvases;
};

}  // namespace Platform
