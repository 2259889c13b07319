#pragma once

#include "game/ui/screen_area_type.h"
#include "platform/math/vector.h"

namespace Game::Ui {

class ItemCellView;

// Everything a dragged cell can be dropped on: the cells themselves and the two drop areas. The cell
// that ends a drag looks for the first catcher on the object under the pointer or its ancestors.
class IItemCellDragCatcher {
public:
    virtual ~IItemCellDragCatcher() = default;

    // The area the catcher belongs to.
    virtual Ui::ScreenAreaType ScreenAreaType() const = 0;
    // Whether it takes a drop now.
    virtual bool CanCatch() const = 0;
    // Receives the dragged `cell`; `position` is the world point under the pointer at the drop.
    virtual void Catch(ItemCellView& cell, const Platform::Vector3& position) = 0;
};

}  // namespace Game::Ui
