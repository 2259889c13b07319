#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Ui {

// Registers the windows and the header for scene files, with their scene data (paths from a root of
// the file; * marks what the scene must give):
//   StartGameWindow       confirmButton* (Button), levelNumText* (Text)
//   LevelCompletedWindow  okButton* (Button), levelNumText* (Text), completedRecipeCells [ItemCellView]
//   NewRecipeWindow       recipeName* (Text), resultCell* (ItemCellView), ingredientsCells [ItemCellView],
//                         okButton* (Button), visiblePart* (a child object's transform)
//   QuestsPanel           lineTemplate* (QuestPanelLine; a template path or a node), linesRoot* (transform)
//   QuestPanelLine        text* (Text), completedFlag* (object), completedQuestColor, icon (Image)
//   LevelCaptionView      text* (Text)
// Throws std::logic_error when a name is already registered.
void RegisterScreensUiComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Ui
