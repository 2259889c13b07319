#pragma once

#include <string>

#include "game/settings/ingredient.h"

namespace Game::Ui {

// What the table's description line says of an item: "Name — description" in the catalog's words, or
// the name alone when the item has no description.
std::string ItemCaption(const Settings::IIngredient& item);

}  // namespace Game::Ui
