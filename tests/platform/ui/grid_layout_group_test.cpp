/*
 * Checks where a grid layout puts its child cells, how tall it makes itself and when it lays them
 * out again. The fixture sets up one configured grid; the placement tests add cells, run a frame
 * and only then read the world rects, so a layout pass lies between each change and its check.
 * Expected positions are worked out by hand from padding, cell size and spacing.
 */
#include "platform/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace Platform {
namespace {

// A grid 600 wide with its top edge at y = 500: 3 columns of 100x80 cells, spacing (10, 20),
// padding left 5, top 15.
class GridLayoutGroupTest : public Testing::UiTest {
public:
    GridLayoutGroupTest() {
        gridNode = &AddNode("Grid", Rect{-300, 100, 600, 400});
        grid = &gridNode->AddComponent<GridLayoutGroup>();
        grid->SetCellSize(Vector2{100, 80});
        grid->SetSpacing(Vector2{10, 20});
        grid->SetColumnCount(3);
        // The offsets run left, right, top, bottom, so the bottom gets 10, which counts in the
        // content height.
        grid->SetPadding(RectOffset{5, 0, 15, 10});
    }
    SceneObject& AddCell(const std::string& name) {
        SceneObject& cell = gridNode->AddChild(name, TransformKind::Rect);
        // This size differs from the 100x80 cell size, so the size checks pass only if the layout
        // resizes its children.
        cell.GetRectTransform()->SetSizeDelta(Vector2{7, 7});
        return cell;
    }
    Rect CellRect(const SceneObject& cell) const { return cell.GetRectTransform()->WorldRect(); }

    SceneObject* gridNode = nullptr;
    GridLayoutGroup* grid = nullptr;
};

TEST_F(GridLayoutGroupTest, FillsRowsLeftToRightFromTheTopAndSkipsInactiveChildren) {
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&AddCell("Cell" + std::to_string(i)));
    }
    cells[1]->SetActive(false);
    Frame();

    struct Expected {
        int cell;
        float x;
        float y;
    };
    // Left edge -300 + 5 + column * 110; top edge 500 - 15 - row * 100.
    for (const Expected& e :
         {Expected{0, -295, 405}, Expected{2, -185, 405}, Expected{3, -75, 405}, Expected{4, -295, 305}}) {
        Rect rect = CellRect(*cells[static_cast<std::size_t>(e.cell)]);
        EXPECT_FLOAT_EQ(rect.x, e.x) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(rect.y, e.y) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(rect.width, 100.0f);
        EXPECT_FLOAT_EQ(rect.height, 80.0f);
    }

    cells[1]->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(CellRect(*cells[1]).x, -185.0f) << "an activated child takes its place again";
    // With cell 1 back, cell 4 is the fifth active child: index 4 in 3 columns is row 1, column 1,
    // so x = -295 + 110 = -185.
    EXPECT_FLOAT_EQ(CellRect(*cells[4]).x, -185.0f);
}

TEST_F(GridLayoutGroupTest, GrowsItsHeightToItsRowsWhenAskedTo) {
    grid->SetFitHeightToContent(true);
    for (int i = 0; i < 7; ++i) {
        AddCell("Cell" + std::to_string(i));
    }
    Frame();
    EXPECT_EQ(grid->RowCount(7), 3);
    // 15 + 3 * 80 + 2 * 20 + 10
    EXPECT_FLOAT_EQ(gridNode->GetRectTransform()->Size().y, 305.0f);
    // With no rows only the padding is left, 15 + 10, and the spacing term must not turn negative.
    EXPECT_FLOAT_EQ(grid->ContentHeight(0), 25.0f);
}

TEST_F(GridLayoutGroupTest, AChildMovedByATweenStaysUntilTheLayoutChanges) {
    SceneObject& first = AddCell("First");
    SceneObject& second = AddCell("Second");
    Frame();
    // No child or setting changes here, so the next frame must leave this position alone.
    first.GetTransform().SetPosition(Vector3{0, -300, 100});
    Frame();
    EXPECT_FLOAT_EQ(CellRect(first).Center().y, -300.0f);

    AddCell("Third");
    Frame();
    EXPECT_FLOAT_EQ(CellRect(first).x, -295.0f) << "a new child lays the grid out again";
    EXPECT_FLOAT_EQ(CellRect(second).x, -185.0f);
}

TEST_F(GridLayoutGroupTest, RejectsASizeOrColumnCountThatMakesNoGrid) {
    EXPECT_THROW(grid->SetColumnCount(0), std::invalid_argument);
    EXPECT_THROW(grid->SetCellSize(Vector2{-1, 10}), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
