/*
 * Passes each of the header's references through the clone map, so that a copied header can follow
 * its copied parts.
 */
#include "game/ui/game_header.h"

#include "platform/scene/clone_map.h"

namespace Game::Ui {

void GameHeader::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_cookbookButton);
    map.Remap(_progressText);
    map.Remap(_dailyButton);
    map.Remap(_hintButton);
    map.Remap(_hintBadge);
    map.Remap(_hintBadgeText);
    map.Remap(_settingsButton);
}

}  // namespace Game::Ui
