/*
 * Builds a list of distinct icon names once, then loads them in small batches at the end of idle
 * frames. Step goes on only in an idle frame and with a finished list, and _next marks how far
 * loading has come. The frame hook captures this, so the object must stay at its address.
 */
#include "game/ui/cookbook_icon_preloader.h"

#include <algorithm>

namespace Game::Ui {

CookbookIconPreloader::CookbookIconPreloader(const RecipeLibrarySystem::Cookbook& cookbook,
                                             const CookbookGrid& grid, Platform::FrameLoop& loop,
                                             Platform::IRenderBackend& backend)
    : _cookbook(cookbook), _grid(grid), _loop(loop), _backend(backend) {
    _hook = _loop.Add(Platform::FramePhase::EndOfFrame, [this](float) { Step(); });
}

bool CookbookIconPreloader::ListIcons() {
    const std::size_t dishes = _grid.TilesNeeded();
    if (dishes == 0) {
        return false;
    }
    const auto shown = _cookbook.Shown();
    for (const RecipeLibrarySystem::CookbookEntry* entry : shown.first(std::min(dishes, shown.size()))) {
        if (entry == nullptr || entry->dish == nullptr || entry->dish->Icon().empty()) {
            continue;
        }
        if (std::find(_icons.begin(), _icons.end(), entry->dish->Icon()) == _icons.end()) {
            _icons.push_back(entry->dish->Icon());
        }
    }
    // Set even when no icon was found, so that Done is true at once and the list is not built
    // again.
    _listed = true;
    return true;
}

void CookbookIconPreloader::Step() {
    if (!_loop.FrameIdle() || (!_listed && !ListIcons())) {
        return;
    }
    // Ten icons take three idle frames: 4, 4 and 2.
    for (std::size_t done = 0; done < ICONS_PER_FRAME && !Done(); ++done) {
        _backend.PrepareGreyCopy(_backend.LoadTexture(_icons[_next++]));
    }
}

}  // namespace Game::Ui
