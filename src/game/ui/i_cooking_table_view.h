#pragma once

#include <string>

#include "game/settings/ingredient.h"
#include "game/ui/item_cell_view.h"
#include "platform/math/vector.h"

namespace Game::Ui {

// The lookups of the cooking table view that the inventory view and the table drop area use, and the
// feedback they give through it; the scene scope registers the table view under this contract.
class ICookingTableView {
public:
    virtual ~ICookingTableView() = default;

    // World position of the tool cell.
    virtual Platform::Vector3 ToolCellWorldPosition() const = 0;
    // The nearest ingredient cell to a world point (its depth ignored), an empty one preferred.
    virtual ItemCellView::ItemCellViewInfo GetNearestCell(const Platform::Vector3& position) const = 0;
    // The tool cell, with index -1.
    virtual ItemCellView::ItemCellViewInfo GetToolCell() const = 0;
    // The first ingredient cell holding this very ingredient object, or ItemCellViewInfo::Empty.
    virtual ItemCellView::ItemCellViewInfo GetIngredientCell(
        const Settings::IIngredient* ingredient) const = 0;
    // The first empty ingredient cell that no item on its way has reserved, or ItemCellViewInfo::Empty.
    virtual ItemCellView::ItemCellViewInfo GetEmptyCell() const = 0;
    // A tool always; an ingredient while some table cell is empty and not reserved.
    virtual bool CanReceiveIngredient(const Settings::IIngredient* ingredient) const = 0;
    // Holds ingredient cell `ingredientCellIndex` for an item flying to it: the lookups count it as
    // taken until ReleaseCell, so quick taps each get a cell of their own. Throws std::out_of_range.
    virtual void ReserveCell(int ingredientCellIndex) = 0;
    // Ends one reservation of the cell (when its item lands, or its flight is given up).
    virtual void ReleaseCell(int ingredientCellIndex) = 0;
    // Writes the table's description line; the newest message wins.
    virtual void ShowDescription(const std::string& description) = 0;
    // Lights the cells that can take `item` while it is dragged (the tool cell for a tool, the
    // ingredient cells for an ingredient); nullptr puts every light out.
    virtual void ShowDropTargets(const Settings::IIngredient* item) = 0;
};

}  // namespace Game::Ui
