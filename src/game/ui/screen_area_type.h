#pragma once

namespace Game::Ui {

// The area of the screen a cell or a drop area belongs to; views claim their cells with it.
enum class ScreenAreaType : int {
    // A cell no view has claimed (window cells, the free cell).
    Unknown = 0,
    // The cooking table: its ingredient, tool and result cells and its drop area.
    CookingTable = 1,
    // The inventory: its ingredient and tool cells and its drop area.
    Inventory = 2,
    // Reserved; no view assigns it.
    Result = 3,
};

}  // namespace Game::Ui
