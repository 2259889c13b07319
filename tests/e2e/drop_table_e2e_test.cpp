// Every kind of drop on the real play field: the bundled main scene with its real cooking table view,
// played by a finger at screen positions. One case per row of the drop table (with a variant where a
// tool and an ingredient differ), each on a fresh run of level 7, whose start items hold five
// ingredients and three tools: flour, egg, milk, butter, cheese; knife, bowl, pan.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/play_field_player.h"
#include "game/ui/inventory_catch_area.h"
#include "game/ui/play_field_test_support.h"

namespace Game::Testing {
namespace {

constexpr int LEVEL_7_INDEX = 6;

using Ids = std::vector<std::string>;

// Where a drag starts: the item's inventory cell, or the table cell that holds it.
enum class From { Inventory, Table };

// Where the finger lifts.
enum class Over {
    Nothing,        // the quest header, where nothing catches
    InventoryArea,  // the inventory's own surface, between its cells
    InventoryCell,  // the inventory cell of `overItem`
    TableSurface,   // the table's open surface just below ingredient cell `overIndex`
    TableCell,      // ingredient cell `overIndex`
    ToolCell,
    ResultCell,
};

// Where the free cell is left once everything has settled.
enum class End {
    Source,     // back over the cell the drag started from
    DropPoint,  // hidden where the finger lifted
    TableCell,  // over ingredient cell `endIndex`
    ToolCell,
    InventoryCell,  // over the dragged item's inventory cell
};

struct DropCase {
    const char* name;
    Ids before;  // put on the table first by taps on their inventory cells, in this order
    From from;
    std::string item;
    Over over;
    std::string overItem;
    int overIndex;
    Ids cellsAfter;  // the model's four ingredient cells ("" when empty)
    std::string toolAfter;
    End end;
    int endIndex;
};

const std::vector<DropCase>& Cases() {
    static const std::vector<DropCase> cases{
        {"InventoryOverNothing",
         {},
         From::Inventory,
         "flour",
         Over::Nothing,
         "",
         0,
         {"", "", "", ""},
         "",
         End::Source,
         0},
        {"InventoryOverTheInventoryArea",
         {},
         From::Inventory,
         "flour",
         Over::InventoryArea,
         "",
         0,
         {"", "", "", ""},
         "",
         End::Source,
         0},
        {"InventoryOverAnInventoryCell",
         {},
         From::Inventory,
         "flour",
         Over::InventoryCell,
         "egg",
         0,
         {"", "", "", ""},
         "",
         End::Source,
         0},
        {"InventoryIngredientOverTheTableSurface",
         {"flour"},
         From::Inventory,
         "egg",
         Over::TableSurface,
         "",
         2,
         {"flour", "", "egg", ""},
         "",
         End::TableCell,
         2},
        {"InventoryToolOverTheTableSurface",
         {},
         From::Inventory,
         "knife",
         Over::TableSurface,
         "",
         1,
         {"", "", "", ""},
         "knife",
         End::ToolCell,
         0},
        {"InventoryIngredientOverTheSurfaceOfAFullTable",
         {"flour", "egg", "milk", "butter"},
         From::Inventory,
         "cheese",
         Over::TableSurface,
         "",
         1,
         {"flour", "egg", "milk", "butter"},
         "",
         End::Source,
         0},
        {"InventoryOverATableIngredientCell",
         {"flour", "egg"},
         From::Inventory,
         "milk",
         Over::TableCell,
         "",
         0,
         {"milk", "egg", "", ""},
         "",
         End::DropPoint,
         0},
        {"InventoryToolOverTheToolCell",
         {"knife"},
         From::Inventory,
         "bowl",
         Over::ToolCell,
         "",
         0,
         {"", "", "", ""},
         "bowl",
         End::DropPoint,
         0},
        {"InventoryIngredientOverTheToolCell",
         {"knife"},
         From::Inventory,
         "flour",
         Over::ToolCell,
         "",
         0,
         {"", "", "", ""},
         "knife",
         End::Source,
         0},
        {"InventoryOverTheEmptyResultCell",
         {},
         From::Inventory,
         "flour",
         Over::ResultCell,
         "",
         0,
         {"", "", "", ""},
         "",
         End::Source,
         0},
        {"InventoryOverTheUnknownResultCell",
         {"cheese", "knife"},
         From::Inventory,
         "flour",
         Over::ResultCell,
         "",
         0,
         {"cheese", "", "", ""},
         "knife",
         End::Source,
         0},
        {"TableCellOverNothing",
         {"flour", "knife"},
         From::Table,
         "flour",
         Over::Nothing,
         "",
         0,
         {"flour", "", "", ""},
         "knife",
         End::DropPoint,
         0},
        {"TableIngredientOverTheInventoryArea",
         {"flour", "egg"},
         From::Table,
         "egg",
         Over::InventoryArea,
         "",
         0,
         {"flour", "", "", ""},
         "",
         End::InventoryCell,
         0},
        {"TableToolOverAnInventoryCell",
         {"flour", "knife"},
         From::Table,
         "knife",
         Over::InventoryCell,
         "milk",
         0,
         {"flour", "", "", ""},
         "",
         End::InventoryCell,
         0},
        {"TableCellOverTheTableSurface",
         {"flour"},
         From::Table,
         "flour",
         Over::TableSurface,
         "",
         2,
         {"flour", "", "", ""},
         "",
         End::TableCell,
         0},
        {"TableIngredientOverAnotherIngredientCell",
         {"flour", "egg"},
         From::Table,
         "flour",
         Over::TableCell,
         "",
         1,
         {"", "egg", "", ""},
         "",
         End::DropPoint,
         0},
        {"ToolCellOverATableIngredientCell",
         {"flour", "knife"},
         From::Table,
         "knife",
         Over::TableCell,
         "",
         0,
         {"flour", "", "", ""},
         "knife",
         End::DropPoint,
         0},
        {"TableIngredientOverTheToolCell",
         {"flour", "knife"},
         From::Table,
         "flour",
         Over::ToolCell,
         "",
         0,
         {"flour", "", "", ""},
         "knife",
         End::Source,
         0},
        {"TableCellOverTheResultCell",
         {"flour", "knife"},
         From::Table,
         "knife",
         Over::ResultCell,
         "",
         0,
         {"flour", "", "", ""},
         "knife",
         End::Source,
         0},
    };
    return cases;
}

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

std::string IdOf(const Settings::IIngredient* item) {
    return item != nullptr ? item->Id() : "";
}

class DropTableE2eTest : public ::testing::TestWithParam<DropCase> {
protected:
    void SetUp() override {
        player.Launch(LEVEL_7_INDEX);
        if (HasFatalFailure()) {
            return;
        }
        for (const std::string& id : GetParam().before) {
            player.Tap(player.ClickPoint(player.InventoryCell(id).GetSceneObject()));
        }
    }

    Ids TableCells() {
        Ids ids;
        for (const Settings::IIngredient* item : player.Table().Ingredients()) {
            ids.push_back(IdOf(item));
        }
        return ids;
    }
    std::string Tool() { return IdOf(player.Table().CookingTool().Value()); }

    // The table cell view that shows `id`: the tool cell for a tool.
    Ui::ItemCellView& TableCellOf(const std::string& id) {
        Ui::CookingTableView& view = player.TableView();
        if (IdOf(view.ToolCell()->Ingredient()) == id) {
            return *view.ToolCell();
        }
        for (Ui::ItemCellView* cell : view.IngredientCells()) {
            if (IdOf(cell->Ingredient()) == id) {
                return *cell;
            }
        }
        throw std::logic_error("no table cell shows '" + id + "'");
    }

    // The quest header above the table band, where nothing catches a drop.
    Platform::Vector2 NothingPoint() {
        const Platform::SceneObject* uiRoot = player.TableView().GetSceneObject().Parent()->Parent();
        const Platform::SceneObject* header = uiRoot->Find("Header");
        if (header == nullptr) {
            throw std::logic_error("the play field has no quest header under '" + uiRoot->Path() + "'");
        }
        const Platform::Vector2 point = PlayFieldPlayer::CenterOf(*header);
        const Platform::SceneObject* hit = player.Screen().ObjectAt(point);
        EXPECT_TRUE(hit == nullptr || PlayFieldPlayer::FirstCatcherOf(*hit) == nullptr)
            << "something catches drops over the quest header";
        return point;
    }

    // The inventory's left margin, beside its grid.
    Platform::Vector2 InventorySurfacePoint() {
        const Platform::Vector2 point = player.PointOn(player.Inventory().GetSceneObject(), {0.04f, 0.5f});
        const Platform::SceneObject* hit = player.Screen().ObjectAt(point);
        EXPECT_TRUE(hit != nullptr &&
                    PlayFieldPlayer::FirstCatcherOf(*hit) == player.Screen().Find<Ui::InventoryCatchArea>())
            << "the inventory's margin is not its drop area";
        return point;
    }

    Platform::Vector2 DropPoint(const DropCase& c) {
        Ui::CookingTableView& table = player.TableView();
        switch (c.over) {
            case Over::Nothing:
                return NothingPoint();
            case Over::InventoryArea:
                return InventorySurfacePoint();
            case Over::InventoryCell:
                return player.DropPointOn(player.InventoryCell(c.overItem));
            case Over::TableSurface:
                return player.TableSurfaceBelow(*table.IngredientCells().at(c.overIndex));
            case Over::TableCell:
                return player.DropPointOn(*table.IngredientCells().at(c.overIndex));
            case Over::ToolCell:
                return player.DropPointOn(*table.ToolCell());
            case Over::ResultCell:
                return player.DropPointOn(*table.ResultCell());
        }
        return {};
    }

    Platform::Vector2 EndPoint(const DropCase& c, const Platform::Vector2& source,
                               const Platform::Vector2& drop) {
        Ui::CookingTableView& table = player.TableView();
        switch (c.end) {
            case End::Source:
                return source;
            case End::DropPoint:
                return drop;
            case End::TableCell:
                return PlayFieldPlayer::CenterOf(table.IngredientCells().at(c.endIndex)->GetSceneObject());
            case End::ToolCell:
                return PlayFieldPlayer::CenterOf(table.ToolCell()->GetSceneObject());
            case End::InventoryCell:
                return PlayFieldPlayer::CenterOf(player.InventoryCell(c.item).GetSceneObject());
        }
        return {};
    }

    // Every inventory item looks as lying on the table exactly when the model holds it there.
    void ExpectInventoryLooksFollowTheTable() {
        Ids onTable = TableCells();
        onTable.push_back(Tool());
        for (const Ui::ItemCellView* cell : player.AllInventoryCells()) {
            if (cell->IsEmpty()) {
                continue;
            }
            const std::string& id = cell->Ingredient()->Id();
            const bool lies = std::find(onTable.begin(), onTable.end(), id) != onTable.end();
            EXPECT_EQ(Ui::Testing::LookOf(*cell), lies ? "ghostly" : "normal") << id;
            EXPECT_EQ(cell->Ghostly(), lies) << id;
        }
    }

    // The table's cells show what the model holds.
    void ExpectTableViewFollowsTheModel() {
        Ui::CookingTableView& view = player.TableView();
        const Ids cells = TableCells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(IdOf(view.IngredientCells()[i]->Ingredient()), cells[i]) << "cell " << i;
        }
        EXPECT_EQ(IdOf(view.ToolCell()->Ingredient()), Tool());
    }

    PlayFieldPlayer player;
};

TEST_P(DropTableE2eTest, ADropEndsAsTheDropTableSays) {
    const DropCase& c = GetParam();
    Ids before{"", "", "", ""};
    std::size_t next = 0;
    for (const std::string& id : c.before) {
        if (player.game.app->Content().ingredients.GetIngredient(id)->IsTool()) {
            continue;
        }
        before[next++] = id;
    }
    ASSERT_EQ(TableCells(), before) << "the taps did not lay the table";

    Ui::ItemCellView& sourceCell =
        c.from == From::Inventory ? player.InventoryCell(c.item) : TableCellOf(c.item);
    const Platform::Vector2 source = PlayFieldPlayer::CenterOf(sourceCell.GetSceneObject());
    const Platform::Vector2 press =
        c.from == From::Inventory ? player.ClickPoint(sourceCell.GetSceneObject()) : source;
    const Platform::Vector2 drop = DropPoint(c);
    player.Drag(press, drop);

    EXPECT_EQ(TableCells(), c.cellsAfter);
    EXPECT_EQ(Tool(), c.toolAfter);
    ExpectTableViewFollowsTheModel();
    ExpectInventoryLooksFollowTheTable();
    const Code::Ui::FreeCellView& freeCell = player.FreeCell();
    EXPECT_FALSE(freeCell.GetSceneObject().ActiveSelf());
    const Platform::Vector2 end = EndPoint(c, source, drop);
    const Platform::Vector2 at = PlayFieldPlayer::CenterOf(freeCell.GetSceneObject());
    EXPECT_NEAR(at.x, end.x, 1.0f);
    EXPECT_NEAR(at.y, end.y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, DropTableE2eTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Game::Testing
