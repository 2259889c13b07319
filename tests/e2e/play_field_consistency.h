/*
 * Compares the cooking table's model with its view, then the inventory's cells with the player's
 * items, and returns the first mismatch as a failed assertion result. The table pass counts each
 * held item in a map, which the inventory pass reads to decide which cells must be ghostly. It
 * steps no frames, so the caller picks the moment, and the scene must already have its table view.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/play_field_player.h"

namespace Game::Testing {

// Whether the play field tells one story at a frame's end: the table's cells show what the table
// model holds, every item the player owns shows in exactly one inventory cell, and that cell is
// ghostly exactly when the item lies on the table, where no item lies twice.
inline ::testing::AssertionResult FieldIsConsistent(PlayFieldPlayer& player) {
    CookingSystem::CookingTable& table = player.Table();
    Ui::CookingTableView& view = player.TableView();
    std::map<const Settings::IIngredient*, int> onTable;
    const std::vector<Ui::ItemCellView*> tableCells = view.IngredientCells();
    for (std::size_t i = 0; i < tableCells.size(); ++i) {
        const Settings::IIngredient* held = table.Ingredients()[i];
        if (tableCells[i]->Ingredient() != held) {
            return ::testing::AssertionFailure() << "table cell " << i << " does not show the model's item";
        }
        // An empty slot holds null; counting it would make two empty slots look like one item
        // lying twice.
        if (held != nullptr) {
            ++onTable[held];
        }
    }
    if (const Settings::IIngredient* tool = table.CookingTool().Value()) {
        // Tool and ingredients share one count, so an item held both as tool and as ingredient
        // reaches 2 and fails below.
        ++onTable[tool];
        if (view.ToolCell()->Ingredient() != tool) {
            return ::testing::AssertionFailure() << "the tool cell does not show the model's tool";
        }
    }
    for (const auto& [item, count] : onTable) {
        if (count > 1) {
            return ::testing::AssertionFailure() << item->Id() << " lies " << count << " times on the table";
        }
    }
    // Keeps every cell per item, so one shown in two cells is reported with its count.
    std::map<const Settings::IIngredient*, std::vector<Ui::ItemCellView*>> shownIn;
    for (Ui::ItemCellView* cell : player.AllInventoryCells()) {
        if (!cell->IsEmpty()) {
            shownIn[cell->Ingredient()].push_back(cell);
        }
    }
    for (const Settings::IIngredient* item : player.game.FromScene<InventorySystem::Inventory>().Contents()) {
        const auto cells = shownIn.find(item);
        if (cells == shownIn.end() || cells->second.size() != 1) {
            return ::testing::AssertionFailure()
                   << item->Id() << " shows in " << (cells == shownIn.end() ? 0 : cells->second.size())
                   << " inventory cells, not one";
        }
        const bool lies = onTable.contains(item);
        if (cells->second.front()->Ghostly() != lies) {
            return ::testing::AssertionFailure()
                   << item->Id() << (lies ? " lies on the table but its" : " is off the table but its")
                   << " inventory cell " << (lies ? "is not" : "is") << " ghostly";
        }
        // Matched items are struck off, so whatever remains after the loop is shown without being
        // owned.
        shownIn.erase(cells);
    }
    if (!shownIn.empty()) {
        return ::testing::AssertionFailure()
               << shownIn.begin()->first->Id() << " shows in the inventory but is not the player's";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Game::Testing
