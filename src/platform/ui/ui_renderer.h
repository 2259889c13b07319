#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

class Canvas;
class IRenderBackend;
class SceneManager;

// Draws the user interface: every root canvas of the loaded scenes in order (see CollectRootCanvases),
// each tree in hierarchy order so that later siblings lie on top, with the clips of masks and scroll
// views and the opacity of canvas groups. Call Draw in the render phase between the backend's
// BeginFrame and Present, after anything that should lie below the interface; it gives the backend the
// largest canvas scale as its picture scale hint first. A steady frame does not allocate.
class UiRenderer {
public:
    UiRenderer(const SceneManager& scenes, IRenderBackend& backend);

    void Draw();
    // Graphics drawn by the last Draw (those fully transparent are skipped).
    std::size_t DrawnGraphicCount() const { return _drawnGraphics; }

private:
    const SceneManager& _scenes;
    IRenderBackend& _backend;
    std::vector<Canvas*> _canvases;
    std::size_t _drawnGraphics = 0;
};

}  // namespace Platform
