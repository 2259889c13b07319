#include "game/ui/cookbook_icon_preloader.h"

#include <algorithm>

namespace Game::Ui {

CookbookIconPreloader::CookbookIconPreloader(const RecipeLibrarySystem::Cookbook& cookbook,
                                             Platform::FrameLoop& loop, Platform::IRenderBackend& backend)
    : _loop(loop), _backend(backend) {
    for (const RecipeLibrarySystem::CookbookEntry& entry : cookbook.Entries()) {
        if (entry.dish != nullptr && !entry.dish->Icon().empty() &&
            std::find(_icons.begin(), _icons.end(), entry.dish->Icon()) == _icons.end()) {
            _icons.push_back(entry.dish->Icon());
        }
    }
    _hook = _loop.Add(Platform::FramePhase::EndOfFrame, [this](float) { Step(); });
}

void CookbookIconPreloader::Step() {
    if (!_loop.FrameIdle()) {
        return;
    }
    for (std::size_t done = 0; done < ICONS_PER_FRAME && !Done(); ++done) {
        _backend.PrepareGreyCopy(_backend.LoadTexture(_icons[_next++]));
    }
}

}  // namespace Game::Ui
