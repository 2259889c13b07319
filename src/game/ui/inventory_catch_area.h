#pragma once

#include "game/ui/item_cell_drag_catcher.h"
#include "platform/scene/component.h"

namespace Game::Ui {

class ItemCellView;

// The surface of the inventory as a drop target. It takes every drop and does nothing with it: the
// view that owns the dragged cell sends the item where it belongs.
class InventoryCatchArea final : public Platform::CopyableComponent<InventoryCatchArea>,
                                 public IItemCellDragCatcher {
public:
    Ui::ScreenAreaType ScreenAreaType() const override { return Ui::ScreenAreaType::Inventory; }
    bool CanCatch() const override { return true; }
    // Does nothing.
    void Catch(ItemCellView& /*cell*/, const Platform::Vector3& /*position*/) override {}
};

}  // namespace Game::Ui
