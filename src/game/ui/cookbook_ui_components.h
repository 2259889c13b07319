#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Ui {

// Registers the cookbook's parts for scene files, with their scene data (paths from a root of the file;
// every key is optional, so that a scene can override a template's values):
//   CookbookWindow  grid (CookbookGrid), progressText (Text), closeButton, orderButton, filterButton
//                   (Button), orderText (Text), filterCheck (object), header (GameHeader), card (DishCard)
//   CookbookGrid    cellTemplate (CookbookCell), scroll (ScrollRect), columns, cellSize, spacing, padding
//   CookbookCell    icon (Image), label (Text), button (Button), silhouetteColor
//   DishCard        icon (Image), name, description (Text), madeFromCells [CookbookCell], usedInRoot
//                   (object), usedInTemplate (CookbookCell), usedInNone (object), backButton,
//                   backdropButton (Button)
//   QuestGoalTaps   panel (QuestsPanel), table (CookingTableView), card (DishCard)
// The windows check at injection that what they need was given.
void RegisterCookbookUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Ui
