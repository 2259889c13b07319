/*
 * Tests the description first, so that no dash trails a bare name.
 */
#include "game/ui/item_caption.h"

namespace Game::Ui {

std::string ItemCaption(const Settings::IIngredient& item) {
    if (item.Description().empty()) {
        return item.Name();
    }
    return item.Name() + " \u2014 " + item.Description();
}

}  // namespace Game::Ui
