#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/recipe_library/cookbook.h"
#include "game/ui/cookbook_grid.h"
#include "platform/core/frame_loop.h"
#include "platform/render/render_backend.h"

namespace Game::Ui {

// Loads the cookbook's pictures ahead, while the player leaves the screen alone: the icons and grey
// silhouettes of the dishes its first screenful shows, a few at the end of each frame that drew nothing,
// so that opening the cookbook loads nothing. The rest load as the player scrolls to them, so the
// catalog's pictures take memory only once seen. A frame with input or anything moving is left alone.
class CookbookIconPreloader {
public:
    static constexpr std::size_t ICONS_PER_FRAME = 4;

    // Starts with the next frame. The grid, the loop and the backend must outlive the preloader.
    CookbookIconPreloader(const RecipeLibrarySystem::Cookbook& cookbook, const CookbookGrid& grid,
                          Platform::FrameLoop& loop, Platform::IRenderBackend& backend);

    bool Done() const { return _listed && _next >= _icons.size(); }

private:
    void Step();
    // The icons of the dishes in the grid's first screenful, once its layout gives the number.
    bool ListIcons();

    const RecipeLibrarySystem::Cookbook& _cookbook;
    const CookbookGrid& _grid;
    Platform::FrameLoop& _loop;
    Platform::IRenderBackend& _backend;
    std::vector<std::string> _icons;
    std::size_t _next = 0;
    bool _listed = false;
    Platform::FrameHook _hook;
};

}  // namespace Game::Ui
