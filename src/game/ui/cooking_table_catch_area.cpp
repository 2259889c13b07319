/*
 * Settles what happens to an item released over the open part of the cooking table. Catch finds
 * the carrier that followed the drag and sends it on one of three flights: back to its own table
 * cell, home after a refusal, or on to a table cell. The item is requested onto the table only on
 * landing; until then a reservation in the view keeps an empty target cell from being offered
 * again. InjectFrom or Construct has to run once before the first Catch.
 */
#include "game/ui/cooking_table_catch_area.h"

#include <stdexcept>
#include <string>
#include <typeindex>

#include "game/events/ui_events.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "platform/injection/di_container.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

// Only the base parts are copied, so the collaborator pointers keep their null defaults. A copy
// that carried them over would be rejected by the set-up guard in Construct.
CookingTableCatchArea::CookingTableCatchArea(const CookingTableCatchArea& other)
    : CopyableComponent(other), IInjectable(other), IItemCellDragCatcher(other) {}

void CookingTableCatchArea::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Events::Ui::UiMessenger>(), container.Resolve<ICookingTableView>(),
              container.Resolve<InventoryView>(),
              container.Resolve<Platform::Transform>(std::type_index(typeid(CookingTableCatchArea))),
              container.Resolve<Code::Ui::FreeCellView>());
}

void CookingTableCatchArea::Construct(Events::Ui::UiMessenger& uiMessenger,
                                      ICookingTableView& cookingTableView, InventoryView& inventoryView,
                                      Platform::Transform& /*dynamicCanvasRoot*/,
                                      Code::Ui::FreeCellView& freeCellView) {
    // The messenger pointer doubles as the set-up flag. Testing it before any assignment leaves
    // the first set-up intact when a second call throws.
    if (_uiMessenger != nullptr) {
        throw std::logic_error("CookingTableCatchArea at '" + GetSceneObject().Path() +
                               "' was set up twice; inject it once");
    }
    _uiMessenger = &uiMessenger;
    _cookingTableView = &cookingTableView;
    _inventoryView = &inventoryView;
    _freeCellView = &freeCellView;
}

void CookingTableCatchArea::Catch(ItemCellView& cell, const Platform::Vector3& position) {
    if (_uiMessenger == nullptr) {
        throw std::logic_error("CookingTableCatchArea at '" + GetSceneObject().Path() +
                               "' caught a cell before it was set up; inject it first");
    }
    if (cell.Ghostly() || cell.IsEmpty() || !_freeCellView) {
        return;
    }
    // The cell that followed this drag flies on from where the drop left it.
    Code::Ui::FreeCellView* carrier = _freeCellView->DragCellOf(cell);
    if (carrier == nullptr) {
        return;
    }
    Code::Ui::FreeCellView& freeCell = *carrier;
    // The flight outlives this call, so its callbacks hold object refs and test each one: the
    // carrier or the cell may be gone after FLIGHT_TIME.
    Platform::ObjectRef<Code::Ui::FreeCellView> freeCellRef(&freeCell);
    Platform::ObjectRef<ItemCellView> source(&cell);

    if (cell.ScreenAreaType() == Ui::ScreenAreaType::CookingTable) {
        // A table item dropped on the open surface stays where it was.
        freeCell.Move(freeCell.GetPosition(), cell.GetPosition(), FLIGHT_TIME, [freeCellRef, source] {
            if (freeCellRef) {
                freeCellRef->SetActive(false);
            }
            if (source) {
                source->SetVisible(true);
            }
        });
        return;
    }
    if (cell.ScreenAreaType() != Ui::ScreenAreaType::Inventory) {
        // Only the player's own items may go onto the table.
        return;
    }

    const Settings::IIngredient* ingredient = cell.Ingredient();
    if (!_cookingTableView->CanReceiveIngredient(ingredient)) {
        _cookingTableView->ShowDescription(CookingTableView::FULL_REFUSED_TEXT);
        ItemCellView* home = _inventoryView->GetIngredientCell(ingredient, false).Cell;
        // Without an inventory cell to aim for, the carrier returns to the cell the item was
        // dragged from.
        const Platform::Vector3 target = home != nullptr ? home->GetPosition() : cell.GetPosition();
        freeCell.ShakeThenMove(target, FLIGHT_TIME, [freeCellRef, source] {
            if (freeCellRef) {
                freeCellRef->SetActive(false);
            }
            // A cell that turned ghostly during the flight is left that way.
            if (source && !source->Ghostly()) {
                source->SetSemighostly(false);
            }
        });
        return;
    }

    const ItemCellView::ItemCellViewInfo target =
        ingredient->IsTool() ? _cookingTableView->GetToolCell() : _cookingTableView->GetNearestCell(position);
    if (target.Cell == nullptr) {
        throw std::logic_error("CookingTableCatchArea: the cooking table view offers no cell for '" +
                               ingredient->Id() + "'; give the table its tool and ingredient cells");
    }
    // An empty cell is held for this item until it lands, so that the next drop or tap picks another.
    const int index = target.Index;
    // The tool cell comes with index -1, so a tool never reserves. Ingredient cell 2, if empty,
    // gives index 2 and is held; an occupied cell is not, as its item already marks it as taken.
    const bool reserved = index >= 0 && target.Cell->IsEmpty();
    if (reserved) {
        _cookingTableView->ReserveCell(index);
    }
    freeCell.Assign(ingredient);
    freeCell.Dropped().Raise();
    Platform::ObjectRef<CookingTableCatchArea> self(this);
    freeCell.Move(
        freeCell.GetPosition(), target.Cell->GetPosition(), FLIGHT_TIME,
        [self, freeCellRef, source, ingredient, index, reserved] {
            if (source && !source->Ghostly()) {
                source->SetSemighostly(false);
            }
            if (self) {
                // The hold ends just before the request, since from then on the cell's own item is
                // what marks it as taken.
                if (reserved) {
                    self->_cookingTableView->ReleaseCell(index);
                }
                self->_uiMessenger->RaiseEvent(Events::Ui::AddIngredientToTableRequest(ingredient, index));
            }
            if (freeCellRef) {
                freeCellRef->SetActive(false);
            }
        });
}

}  // namespace Game::Ui
