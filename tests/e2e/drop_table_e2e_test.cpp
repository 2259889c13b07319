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

using Ids = std::vector<std::string>;

// A place on the field: where the finger lifts, or where the free cell is left once all has settled.
struct Spot {
    enum class Kind {
        Nothing,        // the quest header, where nothing catches
        InventoryArea,  // the inventory's own surface, beside its grid
        InventoryCell,  // the inventory cell of `item`, or of the dragged item when `item` is empty
        TableSurface,   // the table's open surface just below ingredient cell `index`
        TableCell,      // ingredient cell `index`
        ToolCell,
        ResultCell,
        Source,     // the cell the drag started from
        DropPoint,  // where the finger lifted
    };
    Kind kind = Kind::Nothing;
    std::string item;
    int index = 0;
};

Spot Nothing() {
    return {Spot::Kind::Nothing, "", 0};
}
Spot InventoryArea() {
    return {Spot::Kind::InventoryArea, "", 0};
}
Spot InventoryCell(std::string item = "") {
    return {Spot::Kind::InventoryCell, std::move(item), 0};
}
Spot TableSurface(int index) {
    return {Spot::Kind::TableSurface, "", index};
}
Spot TableCell(int index) {
    return {Spot::Kind::TableCell, "", index};
}
Spot ToolCell() {
    return {Spot::Kind::ToolCell, "", 0};
}
Spot ResultCell() {
    return {Spot::Kind::ResultCell, "", 0};
}
Spot Source() {
    return {Spot::Kind::Source, "", 0};
}
Spot DropPoint() {
    return {Spot::Kind::DropPoint, "", 0};
}

// Where a drag starts: the item's inventory cell, or the table cell that holds it.
enum class From { Inventory, Table };

struct DropCase {
    const char* name;
    From from;
    Ids before;  // put on the table first by taps on their inventory cells, in this order
    std::string item;
    Spot over;
    Ids after;  // the model's four ingredient cells ("" when empty), then its tool
    Spot end;   // where the free cell is left
};

const Ids NOTHING_ON_THE_TABLE{"", "", "", "", ""};

const std::vector<DropCase>& Cases() {
    constexpr From INV = From::Inventory;
    constexpr From TABLE = From::Table;
    const Ids& EMPTY = NOTHING_ON_THE_TABLE;
    // Each case: name, dragged from, laid first, dragged item; released over, table after, free cell's end.
    // clang-format off
    static const std::vector<DropCase> cases{
        {"InventoryOverNothing", INV, {}, "flour",
         Nothing(), EMPTY, Source()},
        {"InventoryOverTheInventoryArea", INV, {}, "flour",
         InventoryArea(), EMPTY, Source()},
        {"InventoryOverAnInventoryCell", INV, {}, "flour",
         InventoryCell("egg"), EMPTY, Source()},
        {"InventoryIngredientOverTheTableSurface", INV, {"flour"}, "egg",
         TableSurface(2), {"flour", "", "egg", "", ""}, TableCell(2)},
        {"InventoryToolOverTheTableSurface", INV, {}, "knife",
         TableSurface(1), {"", "", "", "", "knife"}, ToolCell()},
        {"InventoryIngredientOverTheSurfaceOfAFullTable", INV, {"flour", "egg", "milk", "butter"}, "cheese",
         TableSurface(1), {"flour", "egg", "milk", "butter", ""}, Source()},
        {"InventoryOverATableIngredientCell", INV, {"flour", "egg"}, "milk",
         TableCell(0), {"milk", "egg", "", "", ""}, DropPoint()},
        {"InventoryToolOverTheToolCell", INV, {"knife"}, "bowl",
         ToolCell(), {"", "", "", "", "bowl"}, DropPoint()},
        {"InventoryIngredientOverTheToolCell", INV, {"knife"}, "flour",
         ToolCell(), {"", "", "", "", "knife"}, Source()},
        {"InventoryOverTheEmptyResultCell", INV, {}, "flour",
         ResultCell(), EMPTY, Source()},
        {"InventoryOverTheUnknownResultCell", INV, {"cheese", "knife"}, "flour",
         ResultCell(), {"cheese", "", "", "", "knife"}, Source()},
        {"TableCellOverNothing", TABLE, {"flour", "knife"}, "flour",
         Nothing(), {"flour", "", "", "", "knife"}, DropPoint()},
        {"TableIngredientOverTheInventoryArea", TABLE, {"flour", "egg"}, "egg",
         InventoryArea(), {"flour", "", "", "", ""}, InventoryCell()},
        {"TableToolOverAnInventoryCell", TABLE, {"flour", "knife"}, "knife",
         InventoryCell("milk"), {"flour", "", "", "", ""}, InventoryCell()},
        {"TableCellOverTheTableSurface", TABLE, {"flour"}, "flour",
         TableSurface(2), {"flour", "", "", "", ""}, TableCell(0)},
        {"TableIngredientOverAnotherIngredientCell", TABLE, {"flour", "egg"}, "flour",
         TableCell(1), {"", "egg", "", "", ""}, DropPoint()},
        {"ToolCellOverATableIngredientCell", TABLE, {"flour", "knife"}, "knife",
         TableCell(0), {"flour", "", "", "", "knife"}, Source()},
        {"TableIngredientOverTheToolCell", TABLE, {"flour", "knife"}, "flour",
         ToolCell(), {"flour", "", "", "", "knife"}, Source()},
        {"TableCellOverTheResultCell", TABLE, {"flour", "knife"}, "knife",
         ResultCell(), {"flour", "", "", "", "knife"}, Source()},
    };
    // clang-format on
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

    // The model's four ingredient cells ("" when empty), then its tool.
    Ids OnTheTable() {
        Ids ids;
        for (const Settings::IIngredient* item : player.Table().Ingredients()) {
            ids.push_back(IdOf(item));
        }
        ids.push_back(IdOf(player.Table().CookingTool().Value()));
        return ids;
    }
    // What taps on the inventory cells of `items` lay: each ingredient in the first empty cell.
    Ids LaidBy(const Ids& items) {
        Ids ids = NOTHING_ON_THE_TABLE;
        std::size_t next = 0;
        for (const std::string& id : items) {
            if (player.game.app->Content().ingredients.GetIngredient(id)->IsTool()) {
                ids.back() = id;
            } else {
                ids.at(next++) = id;
            }
        }
        return ids;
    }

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

    // Where the finger lifts for `over`: a point that the spot's own catcher takes.
    Platform::Vector2 DropPoint(const Spot& over) {
        Ui::CookingTableView& table = player.TableView();
        switch (over.kind) {
            case Spot::Kind::Nothing:
                return NothingPoint();
            case Spot::Kind::InventoryArea:
                return InventorySurfacePoint();
            case Spot::Kind::InventoryCell:
                return player.DropPointOn(player.InventoryCell(over.item));
            case Spot::Kind::TableSurface:
                return player.TableSurfaceBelow(*table.IngredientCells().at(over.index));
            case Spot::Kind::TableCell:
                return player.DropPointOn(*table.IngredientCells().at(over.index));
            case Spot::Kind::ToolCell:
                return player.DropPointOn(*table.ToolCell());
            case Spot::Kind::ResultCell:
                return player.DropPointOn(*table.ResultCell());
            case Spot::Kind::Source:
            case Spot::Kind::DropPoint:
                break;
        }
        throw std::logic_error("a drop over the source or the drop point says nothing");
    }

    // Where the free cell should be left: over a cell's centre, or at the drop point.
    Platform::Vector2 EndPoint(const Spot& end, const std::string& item, const Platform::Vector2& source,
                               const Platform::Vector2& drop) {
        Ui::CookingTableView& table = player.TableView();
        switch (end.kind) {
            case Spot::Kind::Source:
                return source;
            case Spot::Kind::DropPoint:
                return drop;
            case Spot::Kind::InventoryCell:
                return PlayFieldPlayer::CenterOf(
                    player.InventoryCell(end.item.empty() ? item : end.item).GetSceneObject());
            case Spot::Kind::TableCell:
                return PlayFieldPlayer::CenterOf(table.IngredientCells().at(end.index)->GetSceneObject());
            case Spot::Kind::ToolCell:
                return PlayFieldPlayer::CenterOf(table.ToolCell()->GetSceneObject());
            case Spot::Kind::Nothing:
            case Spot::Kind::InventoryArea:
            case Spot::Kind::TableSurface:
            case Spot::Kind::ResultCell:
                break;
        }
        throw std::logic_error("the free cell ends over a cell, at its source or at the drop point");
    }

    // Every inventory item looks as lying on the table exactly when the model holds it there.
    void ExpectInventoryLooksFollowTheTable() {
        const Ids onTable = OnTheTable();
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
        Ids shown;
        for (const Ui::ItemCellView* cell : view.IngredientCells()) {
            shown.push_back(IdOf(cell->Ingredient()));
        }
        shown.push_back(IdOf(view.ToolCell()->Ingredient()));
        EXPECT_EQ(shown, OnTheTable());
    }

    PlayFieldPlayer player;
};

TEST_P(DropTableE2eTest, ADropEndsAsTheDropTableSays) {
    const DropCase& c = GetParam();
    ASSERT_EQ(OnTheTable(), LaidBy(c.before)) << "the taps did not lay the table";

    Ui::ItemCellView& sourceCell =
        c.from == From::Inventory ? player.InventoryCell(c.item) : TableCellOf(c.item);
    const Platform::Vector2 source = PlayFieldPlayer::CenterOf(sourceCell.GetSceneObject());
    const Platform::Vector2 press =
        c.from == From::Inventory ? player.ClickPoint(sourceCell.GetSceneObject()) : source;
    const Platform::Vector2 drop = DropPoint(c.over);
    player.Drag(press, drop);

    EXPECT_EQ(OnTheTable(), c.after);
    ExpectTableViewFollowsTheModel();
    ExpectInventoryLooksFollowTheTable();
    const Code::Ui::FreeCellView& freeCell = player.FreeCell();
    EXPECT_FALSE(freeCell.GetSceneObject().ActiveSelf());
    const Platform::Vector2 end = EndPoint(c.end, c.item, source, drop);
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
