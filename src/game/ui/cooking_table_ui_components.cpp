/*
 * Fills the cooking table view and the first level lesson from scene data.
 * RegisterCookingTableUiComponents ties each reader to a type name, and the reader hands the
 * values it looks up to the component's setters. Nothing is wired to the game here; for the table
 * view that happens in CookingTableView::Construct.
 */
#include "game/ui/cooking_table_ui_components.h"

#include <string>
#include <vector>

#include "game/cooking/cooking_table.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/first_level_lesson.h"
#include "platform/scene/component_registry.h"

namespace Game::Ui {
namespace {

void ReadCookingTableView(CookingTableView& view, Platform::ComponentProperties& properties) {
    view.SetToolCell(&properties.GetRequiredRef<ItemCellView>("toolCell"));
    std::vector<ItemCellView*> cells = properties.GetRefs<ItemCellView>("ingredientCells");
    // The view's cells and the table's slots are matched by index, so the counts must agree. With
    // a maximum of 4 and three refs in the list, the failure text names both 4 and 3.
    if (cells.size() != static_cast<std::size_t>(CookingSystem::CookingTable::MAX_INGREDIENTS)) {
        properties.Fail("ingredientCells", "expects " +
                                               std::to_string(CookingSystem::CookingTable::MAX_INGREDIENTS) +
                                               " cells, one per ingredient cell of the table, and has " +
                                               std::to_string(cells.size()));
    }
    view.SetIngredientCells(cells);
    view.SetResultCell(&properties.GetRequiredRef<ItemCellView>("resultCell"));
    view.SetFxPoint(&properties.GetRequiredRef<Platform::Transform>("fxPoint"));
    view.SetCookButton(&properties.GetRequiredRef<Platform::Button>("cookButton"));
    view.SetCookingProgressBar(&properties.GetRequiredRef<Platform::Image>("cookingProgressBar"));
    view.SetDescriptionText(&properties.GetRequiredRef<Platform::Text>("descriptionText"));
    // From here on parts are optional: the view tests the button text, the clear button and the
    // tool glow before using them.
    if (properties.Has("cookButtonText")) {
        view.SetCookButtonText(properties.GetRef<Platform::Text>("cookButtonText"));
    }
    if (properties.Has("clearButton")) {
        view.SetClearButton(properties.GetRef<Platform::Button>("clearButton"));
    }
    if (properties.Has("toolCellGlow")) {
        view.SetToolCellGlow(properties.GetRef<Platform::SceneObject>("toolCellGlow"));
    }
    std::vector<Platform::SceneObject*> glows =
        properties.GetRefs<Platform::SceneObject>("ingredientCellGlows");
    // No lights at all is accepted, but a partial list is not: light i belongs to cell i, and
    // ShowDropTargets indexes the cells by light.
    if (!glows.empty() && glows.size() != cells.size()) {
        properties.Fail("ingredientCellGlows",
                        "expects one light per ingredient cell, and has " + std::to_string(glows.size()));
    }
    view.SetIngredientCellGlows(glows);
    view.SetSuccessFx(properties.GetRefs<Platform::SceneObject>("successFx"));
    view.SetFailFx(properties.GetRefs<Platform::SceneObject>("failFx"));
}

// All four parts are required, so no key is tested with Has first.
void ReadFirstLevelLesson(FirstLevelLesson& lesson, Platform::ComponentProperties& properties) {
    lesson.SetVisiblePart(&properties.GetRequiredRef<Platform::SceneObject>("visiblePart"));
    lesson.SetHand(&properties.GetRequiredRef<Platform::Transform>("hand"));
    lesson.SetCaption(&properties.GetRequiredRef<Platform::Text>("caption"));
    lesson.SetSkipButton(&properties.GetRequiredRef<Platform::Button>("skipButton"));
}

}  // namespace

void RegisterCookingTableUiComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CookingTableView>("CookingTableView", ReadCookingTableView);
    registry.Register<FirstLevelLesson>("FirstLevelLesson", ReadFirstLevelLesson);
}

}  // namespace Game::Ui
