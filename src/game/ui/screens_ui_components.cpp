/*
 * Binds component names used in scene files to C++ types and to the functions that fill them from
 * scene properties. RegisterScreensUiComponents hands each type's reader to the registry, and a
 * reader copies named properties into the component through its setters. Required references come
 * back as C++ references whose address is taken, while optional ones are passed on as pointers.
 * The readers only store data; checking it and subscribing to it is left to the components' own
 * setup.
 */
#include "game/ui/screens_ui_components.h"

#include "game/ui/daily_dish_button.h"
#include "game/ui/game_header.h"
#include "game/ui/hint_button_view.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/level_caption_view.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/quest_panel_line.h"
#include "game/ui/quests_panel.h"
#include "game/ui/settings_window.h"
#include "game/ui/start_game_window.h"
#include "platform/scene/component_registry.h"

namespace Game::Ui {
namespace {

using Platform::ComponentProperties;

// The property names here and in the other readers are part of the scene file format, so renaming
// one means changing the scenes that use it.
void ReadStartGameWindow(StartGameWindow& window, ComponentProperties& properties) {
    window.SetConfirmButton(&properties.GetRequiredRef<Platform::Button>("confirmButton"));
    window.SetLevelNumText(&properties.GetRequiredRef<Platform::Text>("levelNumText"));
}

// Only the confirm button and the level number are required. The remaining references are
// optional, so a scene may leave out the ending part and its choices.
void ReadLevelCompletedWindow(LevelCompletedWindow& window, ComponentProperties& properties) {
    window.SetOkButton(&properties.GetRequiredRef<Platform::Button>("okButton"));
    window.SetLevelNumText(&properties.GetRequiredRef<Platform::Text>("levelNumText"));
    // A list property, read with GetRefs, gives the window as many cells as the scene names.
    window.SetCompletedRecipeCells(properties.GetRefs<ItemCellView>("completedRecipeCells"));
    window.SetLevelPart(properties.GetRef<Platform::SceneObject>("levelPart"));
    window.SetEndingPart(properties.GetRef<Platform::SceneObject>("endingPart"));
    window.SetDishesDiscoveredText(properties.GetRef<Platform::Text>("dishesDiscoveredText"));
    window.SetLevelsCompletedText(properties.GetRef<Platform::Text>("levelsCompletedText"));
    window.SetTitleText(properties.GetRef<Platform::Text>("titleText"));
    window.SetNextTitleText(properties.GetRef<Platform::Text>("nextTitleText"));
    window.SetEndingChoices(properties.GetRef<Platform::SceneObject>("endingChoices"));
    window.SetKeepCookingButton(properties.GetRef<Platform::Button>("keepCookingButton"));
    window.SetFreeKitchenButton(properties.GetRef<Platform::Button>("freeKitchenButton"));
}

void ReadNewRecipeWindow(NewRecipeWindow& window, ComponentProperties& properties) {
    window.SetRecipeName(&properties.GetRequiredRef<Platform::Text>("recipeName"));
    window.SetResultCell(&properties.GetRequiredRef<ItemCellView>("resultCell"));
    window.SetIngredientsCells(properties.GetRefs<ItemCellView>("ingredientsCells"));
    window.SetOkButton(&properties.GetRequiredRef<Platform::Button>("okButton"));
    // Asks for the Transform of the visible part, whereas the parts of LevelCompletedWindow are
    // read as whole scene objects.
    window.SetVisiblePart(&properties.GetRequiredRef<Platform::Transform>("visiblePart"));
}

// The template and the container are required here and checked again in QuestsPanel::Construct,
// which also covers panels set up from code.
void ReadQuestsPanel(QuestsPanel& panel, ComponentProperties& properties) {
    panel.SetLineTemplate(&properties.GetRequiredRef<QuestPanelLine>("lineTemplate"));
    panel.SetLinesRoot(&properties.GetRequiredRef<Platform::Transform>("linesRoot"));
    // The panel's current value is the fallback, so a scene without this property keeps the
    // default of 0. FitTouchAreas then finds no extra height, for example 0 - 40 = -40 for cells
    // 40 high, and leaves the hit areas as drawn.
    panel.SetTouchHeight(properties.GetFloat("touchHeight", panel.TouchHeight()));
    // Matters only with two or more rows. With touch height 60, cells 40 high, spacing 8 and a
    // reach of 5, the extra is 20: the last row gets 5 below and 15 above, and the row over it
    // gets 8 - 15 = -7 below and 27 above. A single row ignores the reach and gets 10 on each
    // side.
    panel.SetTouchReachBelow(properties.GetFloat("touchReachBelow", panel.TouchReachBelow()));
}

// Every header reference is required. The settings button is also used from outside the header:
// SettingsWindow::Construct looks it up to open the window and throws when it is null.
void ReadGameHeader(GameHeader& header, ComponentProperties& properties) {
    header.SetCookbookButton(&properties.GetRequiredRef<Platform::Button>("cookbookButton"));
    header.SetProgressText(&properties.GetRequiredRef<Platform::Text>("progressText"));
    header.SetDailyButton(&properties.GetRequiredRef<Platform::Button>("dailyButton"));
    header.SetHintButton(&properties.GetRequiredRef<Platform::Button>("hintButton"));
    header.SetHintBadge(&properties.GetRequiredRef<Platform::SceneObject>("hintBadge"));
    header.SetHintBadgeText(&properties.GetRequiredRef<Platform::Text>("hintBadgeText"));
    header.SetSettingsButton(&properties.GetRequiredRef<Platform::Button>("settingsButton"));
}

// Gathers the references into two structs and hands each over in one call. The setters overwrite
// every member, so a control added to a struct but not read here would not reach the window from
// the scene.
void ReadSettingsWindow(SettingsWindow& window, ComponentProperties& properties) {
    SettingsWindow::Controls controls;
    controls.musicVolume = &properties.GetRequiredRef<Platform::Slider>("musicVolume");
    controls.musicOn = &properties.GetRequiredRef<Platform::ToggleSwitch>("musicOn");
    controls.sfxVolume = &properties.GetRequiredRef<Platform::Slider>("sfxVolume");
    controls.sfxOn = &properties.GetRequiredRef<Platform::ToggleSwitch>("sfxOn");
    controls.ambienceVolume = &properties.GetRequiredRef<Platform::Slider>("ambienceVolume");
    controls.largeText = &properties.GetRequiredRef<Platform::ToggleSwitch>("largeText");
    controls.reduceMotion = &properties.GetRequiredRef<Platform::ToggleSwitch>("reduceMotion");
    controls.shareUsageData = &properties.GetRequiredRef<Platform::ToggleSwitch>("shareUsageData");
    controls.resetButton = &properties.GetRequiredRef<Platform::Button>("resetButton");
    controls.creditsButton = &properties.GetRequiredRef<Platform::Button>("creditsButton");
    controls.closeButton = &properties.GetRequiredRef<Platform::Button>("closeButton");
    controls.versionText = &properties.GetRequiredRef<Platform::Text>("versionText");
    window.SetControls(controls);
    // The buttons inside the confirm and credits pages travel with the pages, not with the main
    // page's controls.
    SettingsWindow::Pages pages;
    pages.mainPage = &properties.GetRequiredRef<Platform::SceneObject>("mainPage");
    pages.confirmPage = &properties.GetRequiredRef<Platform::SceneObject>("confirmPage");
    pages.confirmResetButton = &properties.GetRequiredRef<Platform::Button>("confirmResetButton");
    pages.cancelResetButton = &properties.GetRequiredRef<Platform::Button>("cancelResetButton");
    pages.creditsPage = &properties.GetRequiredRef<Platform::SceneObject>("creditsPage");
    pages.creditsBackButton = &properties.GetRequiredRef<Platform::Button>("creditsBackButton");
    window.SetPages(pages);
}

// Usually runs on the line template. The copies made by QuestsPanel take these settings over
// through the copy constructor.
void ReadQuestPanelLine(QuestPanelLine& line, ComponentProperties& properties) {
    line.SetLabel(&properties.GetRequiredRef<Platform::Text>("text"));
    line.SetCompletedFlag(&properties.GetRequiredRef<Platform::SceneObject>("completedFlag"));
    // The line's current colour is the fallback, so a scene that names none keeps the default of
    // 0.42, 0.69, 0.36 at full alpha.
    line.SetCompletedQuestColor(properties.GetColor("completedQuestColor", line.CompletedQuestColor()));
    // May be absent; QuestPanelLine::SetIcon then does nothing.
    line.SetIconImage(properties.GetRef<Platform::Image>("icon"));
}

}  // namespace

// Each string is the type name a scene file uses, so it has to stay the same even if the C++ class
// is renamed.
void RegisterScreensUiComponents(Platform::ComponentRegistry& registry) {
    registry.Register<StartGameWindow>("StartGameWindow", ReadStartGameWindow);
    registry.Register<LevelCompletedWindow>("LevelCompletedWindow", ReadLevelCompletedWindow);
    registry.Register<NewRecipeWindow>("NewRecipeWindow", ReadNewRecipeWindow);
    registry.Register<QuestsPanel>("QuestsPanel", ReadQuestsPanel);
    registry.Register<QuestPanelLine>("QuestPanelLine", ReadQuestPanelLine);
    registry.Register<GameHeader>("GameHeader", ReadGameHeader);
    // This view takes no scene data, but still needs a registered name and a reader, so the reader
    // is empty.
    registry.Register<HintButtonView>("HintButtonView", [](HintButtonView&, ComponentProperties&) {});
    registry.Register<DailyDishButton>(
        "DailyDishButton", [](DailyDishButton& button, ComponentProperties& properties) {
            // The badge and its text are both optional, unlike the hint badge of the header.
            button.SetBadge(properties.GetRef<Platform::Image>("badge"));
            button.SetBadgeText(properties.GetRef<Platform::Text>("badgeText"));
        });
    registry.Register<SettingsWindow>("SettingsWindow", ReadSettingsWindow);
    registry.Register<LevelCaptionView>("LevelCaptionView",
                                        [](LevelCaptionView& view, ComponentProperties& properties) {
                                            // The property is called "text" although the setter
                                            // speaks of a label, the same naming as in
                                            // QuestPanelLine.
                                            view.SetLabel(&properties.GetRequiredRef<Platform::Text>("text"));
                                        });
}

}  // namespace Game::Ui
