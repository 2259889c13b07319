#pragma once

#include <vector>

namespace Platform {

class Canvas;
class SceneManager;

// Fills `out` with the active, enabled canvases on root objects of every loaded scene, in drawing order:
// ascending SortingOrder, scene and root order among equals. Each is refreshed for the current screen.
// Reuses `out`'s storage, so a steady frame does not allocate.
void CollectRootCanvases(const SceneManager& scenes, std::vector<Canvas*>& out);

}  // namespace Platform
