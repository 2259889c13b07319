#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/recipe_library/cookbook.h"
#include "platform/core/frame_loop.h"
#include "platform/render/render_backend.h"

namespace Game::Ui {

// Loads the cookbook's pictures ahead, while the player leaves the screen alone: every dish's icon and
// its grey silhouette, a few at the end of each frame that drew nothing, so that opening the cookbook
// loads nothing. A frame with input or anything moving is drawn, and is left alone.
class CookbookIconPreloader {
public:
    static constexpr std::size_t ICONS_PER_FRAME = 4;

    // Starts with the next frame. The loop and the backend must outlive the preloader.
    CookbookIconPreloader(const RecipeLibrarySystem::Cookbook& cookbook, Platform::FrameLoop& loop,
                          Platform::IRenderBackend& backend);

    bool Done() const { return _next >= _icons.size(); }

private:
    void Step();

    Platform::FrameLoop& _loop;
    Platform::IRenderBackend& _backend;
    std::vector<std::string> _icons;
    std::size_t _next = 0;
    Platform::FrameHook _hook;
};

}  // namespace Game::Ui
