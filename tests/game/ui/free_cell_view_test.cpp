/*
 * Checks the free cell that carries an item under the pointer or in flight, and the pool that
 * hands such cells out. A drag follows positions set from outside until a flight takes the cell
 * over, and such positions are then ignored until it lands. Cells are rented through the scene's
 * own free cell, which serves first and makes copies only when it is busy; a cell returns to the
 * pool when it is hidden.
 */
#include "game/ui/free_cell_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "play_field_fixture.h"

namespace Game::Ui::Testing {
namespace {

TEST(FreeCellViewTest, TheSceneFreeCellIsNamedHiddenAndNeverFoundUnderThePointer) {
    PlayField field({"tomato"});
    Code::Ui::FreeCellView& freeCell = *field.freeCell;
    EXPECT_EQ(freeCell.GetSceneObject().Name(), "FreeCell");
    EXPECT_FALSE(freeCell.GetSceneObject().ActiveSelf());
    freeCell.Assign(field.Item("tomato"));
    EXPECT_TRUE(freeCell.GetSceneObject().ActiveSelf()) << "showing an item shows the cell";
    const Vector2 over = field.At(*field.tableCells[0]);
    // The free cell is put exactly over a table cell, so the raycast would hit it first if it
    // could be hit at all.
    freeCell.SetPosition(Vector3{over.x, over.y, 100.0f});
    EXPECT_EQ(field.events.Raycast(field.Pixel(over)).object.Get(), &field.tableCells[0]->GetSceneObject())
        << "the table cell under the free cell is found";
}

TEST(FreeCellViewTest, AFlightIgnoresPointerMovesAndRunsItsCompletionAtTheEnd) {
    PlayField field({"tomato"});
    Code::Ui::FreeCellView& freeCell = *field.freeCell;
    int completions = 0;
    freeCell.Move(Vector3{0.0f, 0.0f, 100.0f}, Vector3{200.0f, 400.0f, 100.0f}, 0.25f, [&] {
        ++completions;
        EXPECT_FALSE(freeCell.IsInMoving()) << "the flight is over when the completion runs";
    });
    EXPECT_TRUE(freeCell.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(freeCell.IsInMoving());
    field.Frame();
    const Vector3 onPath = freeCell.GetPosition();
    // Acts as a pointer move in mid-flight: the position must stay the one reached after the first
    // frame.
    freeCell.SetPosition(Vector3{-500.0f, -500.0f, 100.0f});
    EXPECT_EQ(freeCell.GetPosition(), onPath);
    EXPECT_GT(onPath.x, 0.0f);
    // One frame has already run, so a further 0.25 seconds carries the flight past its end, and
    // the completion must still have run just once.
    field.RunFor(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(freeCell.GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(freeCell.GetPosition().y, 400.0f);
    freeCell.SetPosition(Vector3{-500.0f, -500.0f, 100.0f});
    EXPECT_FLOAT_EQ(freeCell.GetPosition().x, -500.0f);
    // Start and end are the same point and there is no completion, yet the flight must still
    // finish, or the cell would stay in moving.
    freeCell.Move(Vector3{0.0f}, Vector3{0.0f}, 0.1f, nullptr);
    field.RunFor(0.2);
    EXPECT_FALSE(freeCell.IsInMoving()) << "a flight without completion ends as well";
}

TEST(FreeCellViewTest, EveryFlightAndDragRentsACellOfItsOwnWhichIsReusedOnceHidden) {
    PlayField field({"tomato", "onion"});
    Code::Ui::FreeCellView& pool = *field.freeCell;
    ItemCellView& source = *field.tableCells[0];
    Code::Ui::FreeCellView& first = pool.RentForFlight(nullptr);
    EXPECT_EQ(&first, &pool) << "an idle scene free cell serves first";
    first.Move(Vector3{0.0f, 0.0f, 100.0f}, Vector3{200.0f, 400.0f, 100.0f}, 0.25f, nullptr);
    Code::Ui::FreeCellView& dragged = pool.RentForDrag(source);
    ASSERT_NE(&dragged, &first) << "a flying cell is not handed out again";
    EXPECT_EQ(pool.DragCellOf(source), &dragged);
    EXPECT_TRUE(pool.Carries(source));
    const Vector2 over = field.At(*field.tableCells[1]);
    dragged.SetPosition(Vector3{over.x, over.y, 100.0f});
    EXPECT_EQ(field.events.Raycast(field.Pixel(over)).object.Get(), &field.tableCells[1]->GetSceneObject())
        << "a copy is never found under the pointer either";

    // The flight starts on the cell that was carrying the drag, so the source no longer has a drag
    // cell from here on.
    dragged.Move(dragged.GetPosition(), Vector3{0.0f}, 0.25f, nullptr);
    EXPECT_EQ(pool.DragCellOf(source), nullptr) << "a flight takes the drag's cell over";
    field.RunFor(0.3);
    // The test hides both cells after their flights, and that is what makes them free to rent
    // again.
    first.SetActive(false);
    dragged.SetActive(false);
    EXPECT_FALSE(pool.Carries(source));
    EXPECT_EQ(&pool.RentForFlight(nullptr), &pool);
    // Neither call starts a flight, yet the second gets the other cell, so renting alone is enough
    // to take one.
    EXPECT_EQ(&pool.RentForFlight(nullptr), &dragged) << "hidden copies are reused, not multiplied";
    EXPECT_EQ(pool.PoolCells().size(), 2u);
}

TEST(FreeCellViewTest, AFreeCellThatWasNotInjectedRefusesToFly) {
    PlayField field({});
    // This copy is created directly from the template and not rented from the pool, so it lacks
    // what both flying and renting need, and each must throw.
    Code::Ui::FreeCellView& second = Code::Ui::FreeCellView::CreateFreeCell(
        *field.freeCellTemplate->GetComponent<Code::Ui::FreeCellView>(), field.canvasObject->GetTransform());
    EXPECT_THROW(second.Move(Vector3{0.0f}, Vector3{1.0f}, 0.25f, nullptr), std::logic_error);
    EXPECT_THROW(second.RentForFlight(nullptr), std::logic_error);
}

}  // namespace
}  // namespace Game::Ui::Testing
