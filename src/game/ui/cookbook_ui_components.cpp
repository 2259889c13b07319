/*
 * Connects scene files to the cookbook's UI classes. RegisterCookbookUiComponents pairs each
 * component name with a reader, which gets the component and the entry's properties and hands the
 * values to the setters. An absent key leaves the component as it was: references are skipped, and
 * plain values are read with the present value as the default. Needed references are not checked
 * here, since an entry may hold only overrides.
 */
#include "game/ui/cookbook_ui_components.h"

#include "game/ui/cookbook_cell.h"
#include "game/ui/cookbook_grid.h"
#include "game/ui/cookbook_window.h"
#include "game/ui/dish_card.h"
#include "game/ui/quest_goal_taps.h"
#include "platform/scene/component_registry.h"

namespace Game::Ui {
namespace {

using Platform::ComponentProperties;

// Sets a reference field when the entry names it.
template <class T, class Setter>
void ReadRef(ComponentProperties& properties, const char* key, Setter set) {
    // Without this test an entry that overrides one value could also disturb references set by the
    // template. The setter runs inside the call, so the callers' lambdas may capture by reference.
    if (properties.Has(key)) {
        set(properties.GetRef<T>(key));
    }
}

// Construct later insists on the grid, progressText and the three buttons; orderText, filterCheck,
// header and card may stay unset.
void ReadCookbookWindow(CookbookWindow& window, ComponentProperties& properties) {
    ReadRef<CookbookGrid>(properties, "grid", [&](CookbookGrid* grid) { window.SetGrid(grid); });
    ReadRef<Platform::Text>(properties, "progressText",
                            [&](Platform::Text* text) { window.SetProgressText(text); });
    ReadRef<Platform::Button>(properties, "closeButton",
                              [&](Platform::Button* b) { window.SetCloseButton(b); });
    ReadRef<Platform::Button>(properties, "orderButton",
                              [&](Platform::Button* b) { window.SetOrderButton(b); });
    ReadRef<Platform::Text>(properties, "orderText",
                            [&](Platform::Text* text) { window.SetOrderText(text); });
    ReadRef<Platform::Button>(properties, "filterButton",
                              [&](Platform::Button* b) { window.SetFilterButton(b); });
    ReadRef<Platform::SceneObject>(properties, "filterCheck",
                                   [&](Platform::SceneObject* check) { window.SetFilterCheck(check); });
    ReadRef<GameHeader>(properties, "header", [&](GameHeader* header) { window.SetHeader(header); });
    ReadRef<DishCard>(properties, "card", [&](DishCard* card) { window.SetCard(card); });
}

void ReadCookbookGrid(CookbookGrid& grid, ComponentProperties& properties) {
    ReadRef<CookbookCell>(properties, "cellTemplate",
                          [&](CookbookCell* cell) { grid.SetCellTemplate(cell); });
    ReadRef<Platform::ScrollRect>(properties, "scroll",
                                  [&](Platform::ScrollRect* scroll) { grid.SetScroll(scroll); });
    // SetColumns throws for a value below 1, so a bad count in a scene stops here and not in a
    // later division by it.
    grid.SetColumns(properties.GetInt("columns", grid.Columns()));
    grid.SetCellSize(properties.GetVector2("cellSize", grid.CellSize()));
    grid.SetSpacing(properties.GetVector2("spacing", grid.Spacing()));
    grid.SetPadding(properties.GetFloat("padding", grid.Padding()));
}

void ReadCookbookCell(CookbookCell& cell, ComponentProperties& properties) {
    ReadRef<Platform::Image>(properties, "icon", [&](Platform::Image* icon) { cell.SetIcon(icon); });
    ReadRef<Platform::Text>(properties, "label", [&](Platform::Text* label) { cell.SetLabel(label); });
    ReadRef<Platform::Button>(properties, "button",
                              [&](Platform::Button* button) { cell.SetTileButton(button); });
    // The tint is used the next time the tile changes what it shows; a tile already drawn keeps
    // the one it has.
    cell.SetSilhouetteColor(properties.GetColor("silhouetteColor", cell.SilhouetteColor()));
}

void ReadDishCard(DishCard& card, ComponentProperties& properties) {
    ReadRef<Platform::Image>(properties, "icon", [&](Platform::Image* icon) { card.SetIcon(icon); });
    ReadRef<Platform::Text>(properties, "name", [&](Platform::Text* text) { card.SetDishName(text); });
    ReadRef<Platform::Text>(properties, "description",
                            [&](Platform::Text* text) { card.SetDescription(text); });
    // Read only when named, so a missing key keeps the card's present list; a named one is handed
    // over as a whole.
    if (properties.Has("madeFromCells")) {
        card.SetMadeFromCells(properties.GetRefs<CookbookCell>("madeFromCells"));
    }
    // The file names an object, but the card takes its transform; a null object is passed on as a
    // null transform.
    ReadRef<Platform::SceneObject>(properties, "usedInRoot", [&](Platform::SceneObject* root) {
        card.SetUsedInRoot(root != nullptr ? &root->GetTransform() : nullptr);
    });
    ReadRef<CookbookCell>(properties, "usedInTemplate",
                          [&](CookbookCell* cell) { card.SetUsedInTemplate(cell); });
    ReadRef<Platform::SceneObject>(properties, "usedInNone",
                                   [&](Platform::SceneObject* none) { card.SetUsedInNone(none); });
    ReadRef<Platform::Button>(properties, "backButton", [&](Platform::Button* b) { card.SetBackButton(b); });
    ReadRef<Platform::Button>(properties, "backdropButton",
                              [&](Platform::Button* b) { card.SetBackdropButton(b); });
}

// There are no plain values here, so an entry without keys changes nothing.
void ReadQuestGoalTaps(QuestGoalTaps& taps, ComponentProperties& properties) {
    ReadRef<QuestsPanel>(properties, "panel", [&](QuestsPanel* panel) { taps.SetPanel(panel); });
    ReadRef<CookingTableView>(properties, "table", [&](CookingTableView* table) { taps.SetTable(table); });
    ReadRef<DishCard>(properties, "card", [&](DishCard* card) { taps.SetCard(card); });
}

}  // namespace

// The strings are what scene files write, so changing one breaks the files that use it, while a
// C++ class can be renamed without touching them. Each reader must take the class it is registered
// for.
void RegisterCookbookUiComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CookbookWindow>("CookbookWindow", ReadCookbookWindow);
    registry.Register<CookbookGrid>("CookbookGrid", ReadCookbookGrid);
    registry.Register<CookbookCell>("CookbookCell", ReadCookbookCell);
    registry.Register<DishCard>("DishCard", ReadDishCard);
    registry.Register<QuestGoalTaps>("QuestGoalTaps", ReadQuestGoalTaps);
}

}  // namespace Game::Ui
