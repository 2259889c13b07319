// Gestures faster than the play field settles, on the real main scene of level 7 (five ingredients:
// flour, egg, milk, butter, cheese; three tools: knife, bowl, pan): taps a few frames apart, a drag
// that starts while items fly, and a second finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/play_field_consistency.h"
#include "e2e/play_field_player.h"
#include "game/ui/support/camera_position_service.h"

namespace Game::Testing {
namespace {

const std::vector<std::string> INGREDIENTS = {"flour", "egg", "milk", "butter", "cheese"};

class FastFingersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(player.Launch(LEVEL_7_INDEX)); }

    std::vector<std::string> TableIds() {
        std::vector<std::string> ids;
        for (const Settings::IIngredient* item : player.Table().Ingredients()) {
            ids.push_back(item != nullptr ? item->Id() : "-");
        }
        return ids;
    }
    // Runs frames until the field settles, noting the most free cells shown at once.
    int SettleCountingFreeCells() {
        int most = 0;
        EXPECT_TRUE(player.game.RunUntil(
            [&] {
                most = std::max(most, player.ShownFreeCells());
                EXPECT_TRUE(FieldIsConsistent(player));
                return player.Settled();
            },
            600));
        return most;
    }

    PlayFieldPlayer player;
};

TEST_F(FastFingersTest, QuickTapsEachTakeTheirOwnTableCellAndATapOnAFullTableIsIgnored) {
    // A tap lasts four frames: five taps within 0.3 s, all before the first flight lands.
    for (const std::string& id : INGREDIENTS) {
        player.Finger().Tap(player.ClickPoint(player.InventoryCell(id).GetSceneObject()));
    }
    EXPECT_EQ(SettleCountingFreeCells(), 4) << "every flight shows its own free cell";
    EXPECT_EQ(TableIds(), (std::vector<std::string>{"flour", "egg", "milk", "butter"}));
    EXPECT_FALSE(player.InventoryCell("cheese").Ghostly()) << "the fifth tap found the table full";
    EXPECT_TRUE(FieldIsConsistent(player));

    // Calling items back as fast: every one comes home once, none is lost or doubled.
    for (const char* id : {"egg", "egg", "butter", "flour"}) {
        player.Finger().Tap(player.ClickPoint(player.InventoryCell(id).GetSceneObject()));
    }
    SettleCountingFreeCells();
    EXPECT_EQ(TableIds(), (std::vector<std::string>{"-", "-", "milk", "-"}));
    EXPECT_TRUE(FieldIsConsistent(player));
}

TEST_F(FastFingersTest, ADragStartedDuringFlightsStaysUnderTheFingerAndEveryItemLands) {
    const CameraPositionService& camera = player.game.FromScene<CameraPositionService>();
    Ui::ItemCellView& milk = player.InventoryCell("milk");
    player.Finger().Tap(player.ClickPoint(player.InventoryCell("flour").GetSceneObject()));
    player.Finger().Tap(player.ClickPoint(player.InventoryCell("egg").GetSceneObject()));
    player.Finger().Drag(player.CenterOf(milk.GetSceneObject()),
                         player.TableSurfaceBelow(*player.TableView().IngredientCells()[3]),
                         PlayFieldPlayer::DRAG_HOLD_FRAMES, 20);
    int framesFollowed = 0;
    EXPECT_TRUE(player.game.RunUntil(
        [&] {
            if (Code::Ui::FreeCellView* dragged = player.FreeCell().DragCellOf(milk);
                dragged != nullptr && player.Finger().FingerDown() && !dragged->IsInMoving()) {
                ++framesFollowed;
                const Platform::Vector3 under = camera.ScreenTo3dPosition(player.Finger().At());
                EXPECT_NEAR(dragged->GetPosition().x, under.x, 1.0f) << "the dragged milk left the finger";
                EXPECT_NEAR(dragged->GetPosition().y, under.y, 1.0f) << "the dragged milk left the finger";
                EXPECT_EQ(dragged->Ingredient(), milk.Ingredient());
            }
            return player.Settled();
        },
        600));
    EXPECT_GT(framesFollowed, 10);
    std::vector<std::string> ids = TableIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"-", "egg", "flour", "milk"}));
    EXPECT_TRUE(FieldIsConsistent(player));
}

TEST_F(FastFingersTest, ASecondFingerCannotDragWhileTheFirstDoes) {
    const Platform::Vector2 surface = player.TableSurfaceBelow(*player.TableView().IngredientCells()[0]);
    player.Finger().Drag(player.CenterOf(player.InventoryCell("flour").GetSceneObject()), surface,
                         PlayFieldPlayer::DRAG_HOLD_FRAMES, 30);
    player.RunFrames(PlayFieldPlayer::DRAG_HOLD_FRAMES + 5);
    player.SecondFinger().Drag(player.CenterOf(player.InventoryCell("egg").GetSceneObject()), surface,
                               PlayFieldPlayer::DRAG_HOLD_FRAMES, 10);
    EXPECT_EQ(SettleCountingFreeCells(), 1) << "only the first finger's item follows a finger";
    EXPECT_EQ(TableIds(), (std::vector<std::string>{"flour", "-", "-", "-"}));
    EXPECT_FALSE(player.InventoryCell("egg").Ghostly());
    EXPECT_TRUE(FieldIsConsistent(player));

    // Once the first finger is up the second drags as usual, and a tap of the first during that drag
    // still sends its item.
    player.SecondFinger().Drag(player.CenterOf(player.InventoryCell("egg").GetSceneObject()),
                               player.TableSurfaceBelow(*player.TableView().IngredientCells()[2]),
                               PlayFieldPlayer::DRAG_HOLD_FRAMES, 10);
    player.Finger().Tap(player.ClickPoint(player.InventoryCell("milk").GetSceneObject()));
    SettleCountingFreeCells();
    std::vector<std::string> ids = TableIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"-", "egg", "flour", "milk"}));
    EXPECT_TRUE(FieldIsConsistent(player));
}

}  // namespace
}  // namespace Game::Testing
