/*
 * Binds scene-file component names to classes and to the functions that fill them from their
 * properties. Each reader receives the component and its property set. A key that is absent leaves
 * the component as it was, either through a Has check or because the present value serves as the
 * default, while a key that is present with a null reference hands that null to the setter. The
 * name tag is the exception, since it asks for both of its references. The free cell shares the
 * item cell's reader, and the two catch areas have none.
 */
#include "game/ui/inventory_ui_components.h"

#include <vector>

#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/inventory_catch_area.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/item_name_tag.h"
#include "game/ui/result_touch_catcher.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Game::Ui {
namespace {

// Every key is optional, so a template's overrides change only what they name.
void ReadItemCellViewData(ItemCellView& cell, Platform::ComponentProperties& properties) {
    if (properties.Has("icon")) {
        cell.SetIcon(properties.GetRef<Platform::Image>("icon"));
    }
    cell.SetUnknownIconSprite(properties.GetString("unknownIconSprite", cell.UnknownIconSprite()));
    if (properties.Has("emptyIcon")) {
        cell.SetEmptyIcon(properties.GetRef<Platform::SceneObject>("emptyIcon"));
    }
    if (properties.Has("ghostlyIcon")) {
        cell.SetGhostlyIcon(properties.GetRef<Platform::SceneObject>("ghostlyIcon"));
    }
    // The scene data names a node but the cell keeps its transform, so a null node has to be
    // caught before GetTransform is called on it.
    if (properties.Has("center")) {
        Platform::SceneObject* center = properties.GetRef<Platform::SceneObject>("center");
        cell.SetCenter(center != nullptr ? &center->GetTransform() : nullptr);
    }
    cell.SetDisableIfEmpty(properties.GetBool("disableIfEmpty", cell.DisableIfEmpty()));
    cell.SetPassRaycast(properties.GetBool("passRaycast", cell.PassRaycast()));
}

void ReadInventoryViewData(InventoryView& view, Platform::ComponentProperties& properties) {
    if (properties.Has("ingredientsRoot")) {
        Platform::SceneObject* root = properties.GetRef<Platform::SceneObject>("ingredientsRoot");
        view.SetIngredientsRoot(root != nullptr ? &root->GetTransform() : nullptr);
    }
    if (properties.Has("itemCellTemplate")) {
        view.SetItemCellTemplate(properties.GetRef<ItemCellView>("itemCellTemplate"));
    }
    const int rowMax = properties.GetInt("rowMaxIngredients", view.RowMaxIngredients());
    // The setter rejects the same values, but checking here first reports a 0 against its key. An
    // absent key yields the view's present count, 5 by default, and passes.
    if (rowMax < 1) {
        properties.Fail("rowMaxIngredients", "expects 1 or more cells per line");
    }
    view.SetRowMaxIngredients(rowMax);
    // The list replaces the whole tool row, so an override that adds one cell has to name the
    // others too.
    if (properties.Has("toolCells")) {
        view.SetToolCells(properties.GetRefs<ItemCellView>("toolCells"));
    }
    if (properties.Has("nameTag")) {
        view.SetNameTag(properties.GetRef<ItemNameTag>("nameTag"));
    }
}

void ReadItemNameTagData(ItemNameTag& tag, Platform::ComponentProperties& properties) {
    tag.SetBubble(&properties.GetRequiredRef<Platform::SceneObject>("bubble"));
    tag.SetNameText(&properties.GetRequiredRef<Platform::Text>("text"));
}

void ReadResultTouchCatcherData(ResultTouchCatcher& catcher, Platform::ComponentProperties& properties) {
    if (!properties.Has("clickCatcher")) {
        return;
    }
    Platform::SceneObject* node = properties.GetRef<Platform::SceneObject>("clickCatcher");
    if (node == nullptr) {
        catcher.SetClickCatcher(nullptr);
        return;
    }
    Platform::Component* receiver = nullptr;
    // The cast leads from the click interface back to the component that implements it. On a node
    // with components A and B where only B handles clicks, B is taken; if neither does, A is,
    // being at index 0.
    if (auto* handler = node->GetComponent<Platform::IPointerClickHandler>()) {
        receiver = dynamic_cast<Platform::Component*>(handler);
    } else if (node->ComponentCount() > 0) {
        receiver = &node->ComponentAt(0);
    } else {
        properties.Fail("clickCatcher", "points at node '" + node->Path() + "', which has no component");
    }
    catcher.SetClickCatcher(receiver);
}

}  // namespace

void RegisterInventoryUiComponents(Platform::ComponentRegistry& registry) {
    registry.Register<ItemCellView>("ItemCellView", ReadItemCellViewData);
    // The shared reader takes an ItemCellView, so this wrapper accepts the exact type and passes
    // it on as its base.
    registry.Register<Code::Ui::FreeCellView>(
        "FreeCellView", [](Code::Ui::FreeCellView& cell, Platform::ComponentProperties& properties) {
            ReadItemCellViewData(cell, properties);
        });
    registry.Register<InventoryView>("InventoryView", ReadInventoryViewData);
    registry.Register<ItemNameTag>("ItemNameTag", ReadItemNameTagData);
    registry.Register<CookingTableCatchArea>("CookingTableCatchArea");
    registry.Register<InventoryCatchArea>("InventoryCatchArea");
    registry.Register<ResultTouchCatcher>("ResultTouchCatcher", ReadResultTouchCatcherData);
}

}  // namespace Game::Ui
