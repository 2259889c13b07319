#pragma once

#include "game/events/ui_messenger.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/i_cooking_table_view.h"
#include "game/ui/item_cell_drag_catcher.h"
#include "game/ui/item_cell_view.h"
#include "platform/injection/lifecycle.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"

namespace Game::Ui {

class InventoryView;

// The open surface of the cooking table as a drop target. An inventory item dropped on it flies to the
// tool cell or the nearest table cell and is requested onto the table (or flies home when every
// ingredient cell is taken); a table item dropped on it flies back to its own cell.
class CookingTableCatchArea final : public Platform::CopyableComponent<CookingTableCatchArea>,
                                    public Platform::IInjectable,
                                    public IItemCellDragCatcher {
public:
    static constexpr float FLIGHT_TIME = 0.25f;

    CookingTableCatchArea() = default;
    // A copy is not set up.
    CookingTableCatchArea(const CookingTableCatchArea& other);
    ~CookingTableCatchArea() override = default;

    // Keeps the collaborators; `dynamicCanvasRoot` is not used. Throws std::logic_error on a second call.
    void Construct(Events::Ui::UiMessenger& uiMessenger, ICookingTableView& cookingTableView,
                   InventoryView& inventoryView, Platform::Transform& dynamicCanvasRoot,
                   Code::Ui::FreeCellView& freeCellView);
    void InjectFrom(const Platform::DiContainer& container) override;

    Ui::ScreenAreaType ScreenAreaType() const override { return Ui::ScreenAreaType::CookingTable; }
    bool CanCatch() const override { return true; }
    // Resolves a drop of `cell` at the world point `position`; ghostly and empty cells are ignored, and
    // so are cells that belong to neither the table nor the inventory. Throws std::logic_error when the
    // area was not set up.
    void Catch(ItemCellView& cell, const Platform::Vector3& position) override;

private:
    Events::Ui::UiMessenger* _uiMessenger = nullptr;
    ICookingTableView* _cookingTableView = nullptr;
    InventoryView* _inventoryView = nullptr;
    Platform::ObjectRef<Code::Ui::FreeCellView> _freeCellView;
};

}  // namespace Game::Ui
