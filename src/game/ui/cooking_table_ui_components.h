#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Ui {

// Registers the cooking table view for scene files, with its scene data (paths from a root of the file;
// * marks what the scene must give):
//   CookingTableView  toolCell* (ItemCellView), ingredientCells* [4 x ItemCellView], resultCell*
//   (ItemCellView),
//                     fxPoint* (transform), cookButton* (Button), cookingProgressBar* (Image),
//                     descriptionText* (Text), successFx, failFx [effect template paths]
// Throws std::logic_error when the name is already registered.
void RegisterCookingTableUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Ui
