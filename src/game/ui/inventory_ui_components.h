#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Ui {

// Registers the play-field components of the item cells, the inventory and the drop targets for scene
// files, with their properties (all optional; references are node or template paths):
//   ItemCellView, FreeCellView  icon (Image), unknownIconSprite, emptyIcon, ghostlyIcon (nodes),
//                               center (node), disableIfEmpty, passRaycast
//   InventoryView               ingredientsRoot (node), itemCellTemplate (ItemCellView),
//                               rowMaxIngredients (1 or more), toolCells [ItemCellView, ...]
//   CookingTableCatchArea, InventoryCatchArea   no properties
//   ResultTouchCatcher          clickCatcher (node: its first click receiver, else its first component)
// Throws std::logic_error when a name is already registered.
void RegisterInventoryUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Ui
