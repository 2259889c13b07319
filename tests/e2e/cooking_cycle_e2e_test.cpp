// The cooking cycle on the real play field, phase by phase, driven by a finger: filling the table,
// cooking, the items' flight into the result cell, the result shown with its effect, taking it with a
// tap on the table's open surface, and the cleared table. Level 1 starts with tomato, onion and knife:
// onion and knife make chopped onion, which is not the level's goal; all three together are trash.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/inventory/inventory.h"

#include "e2e/play_field_player.h"
#include "game/ui/item_caption.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/play_field_test_support.h"
#include "game/ui/result_touch_catcher.h"
#include "platform/particles/particle_system.h"

namespace Game::Testing {
namespace {

constexpr int LEVEL_1_INDEX = 0;
constexpr int FPS = 60;
// The end-of-cooking flight into the result cell (0.85 s) and the result's flight home (0.2 s).
constexpr int INTO_RESULT_FRAMES = 51;
constexpr int RESULT_HOME_FRAMES = 12;

class CookingCycleE2eTest : public ::testing::Test {
protected:
    void SetUp() override { player.Launch(LEVEL_1_INDEX); }

    Ui::CookingTableView& View() { return player.TableView(); }
    CookingSystem::CookingTable& Table() { return player.Table(); }
    const Settings::IIngredient* Item(const std::string& id) {
        return player.game.app->Content().ingredients.GetIngredient(id);
    }
    void TapItem(const std::string& id) {
        player.Tap(player.ClickPoint(player.InventoryCell(id).GetSceneObject()));
    }
    bool CookButtonInteractable() { return View().CookButton()->IsInteractable(); }
    bool ProgressBarShown() { return View().CookingProgressBar()->GetSceneObject().IsActiveInHierarchy(); }
    Platform::SceneObject& TouchArea() {
        auto* area = player.Screen().Find<Ui::ResultTouchCatcher>(true);
        if (area == nullptr) {
            throw std::logic_error("the main scene has no result touch area");
        }
        return area->GetSceneObject();
    }
    // The name of the result effect that plays a frame after the result shows ("" for none).
    std::string EffectPlayed() {
        player.game.app->Run(1);
        const auto* effect = player.Screen().Find<Platform::ParticleSystem>();
        return effect != nullptr && effect->IsPlaying() ? effect->GetSceneObject().Name() : "";
    }
    // The filled table's cells (tool first) are ghostly and ignore the finger.
    void ExpectTableCellsGhostly(bool ghostly) {
        EXPECT_EQ(View().ToolCell()->Ghostly(), ghostly);
        for (const Ui::ItemCellView* cell : View().IngredientCells()) {
            EXPECT_EQ(cell->Ghostly(), ghostly);
        }
    }
    void ExpectTableCleared() {
        EXPECT_EQ(Table().CookingTool().Value(), nullptr);
        for (const Settings::IIngredient* item : Table().Ingredients()) {
            EXPECT_EQ(item, nullptr);
        }
        for (const Ui::ItemCellView* cell : View().IngredientCells()) {
            EXPECT_TRUE(cell->IsEmpty());
            EXPECT_TRUE(cell->GetSceneObject().IsActiveInHierarchy());
        }
        EXPECT_TRUE(View().ResultCell()->IsEmpty());
        EXPECT_FALSE(View().ResultCell()->Ghostly());
        EXPECT_FALSE(ProgressBarShown());
        EXPECT_FALSE(CookButtonInteractable());
        EXPECT_EQ(View().DescriptionText()->GetText(), "");
        EXPECT_TRUE(player.Inventory().Interactable());
        EXPECT_FALSE(TouchArea().IsActiveInHierarchy());
        for (const Ui::ItemCellView* cell : player.AllInventoryCells()) {
            if (!cell->IsEmpty()) {
                EXPECT_EQ(Ui::Testing::LookOf(*cell), "normal") << cell->Ingredient()->Id();
            }
        }
    }
    // Taps the cook button; returns the frames until the cooked items start their flight.
    std::int64_t CookUntilTheFlight() {
        player.TapAndLift(player.ClickPoint(View().CookButton()->GetSceneObject()));
        return player.FramesUntil([this] { return Table().ConfirmationWaiting().Value(); }, 5 * FPS);
    }
    std::int64_t FramesUntilTheResult() {
        return player.FramesUntil([this] { return Table().Result().Value() != nullptr; }, 2 * FPS);
    }

    PlayFieldPlayer player;
};

TEST_F(CookingCycleE2eTest, ARecipeGoesThroughEveryPhaseAndATapOnTheTableTakesItsResult) {
    // Filling: the table follows the taps, the unknown combination shows the unknown icon.
    const Platform::Vector2 openSurface = player.TableSurfaceBelow(*View().IngredientCells()[1]);
    TapItem("onion");
    EXPECT_FALSE(CookButtonInteractable()) << "no tool yet";
    TapItem("knife");
    ASSERT_EQ(Table().Ingredients()[0], Item("onion"));
    ASSERT_EQ(Table().CookingTool().Value(), Item("knife"));
    Ui::ItemCellView& onionCell = *View().IngredientCells()[0];
    Ui::ItemCellView& result = *View().ResultCell();
    EXPECT_EQ(result.Icon()->Sprite(), result.UnknownIconSprite());
    EXPECT_TRUE(CookButtonInteractable());
    EXPECT_FALSE(ProgressBarShown());
    EXPECT_EQ(Ui::Testing::LookOf(player.InventoryCell("onion")), "ghostly");

    const Platform::Vector2 onionStart = PlayFieldPlayer::CenterOf(onionCell.GetSceneObject());
    const Platform::Vector2 resultAt = PlayFieldPlayer::CenterOf(result.GetSceneObject());

    // Cooking: the bar fills over the recipe's half second, the table is ghostly, the button is off,
    // the inventory still answers.
    player.TapAndLift(player.ClickPoint(View().CookButton()->GetSceneObject()));
    EXPECT_TRUE(ProgressBarShown());
    EXPECT_FALSE(CookButtonInteractable());
    ExpectTableCellsGhostly(true);
    EXPECT_TRUE(player.Inventory().Interactable());
    EXPECT_EQ(View().DescriptionText()->GetText(), "");
    player.game.app->Run(FPS / 4);
    const float halfway = View().CookingProgressBar()->FillAmount();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    ASSERT_TRUE(player.game.RunUntil([&] { return Table().ConfirmationWaiting().Value(); }, FPS));

    // End of cooking: the items fly into the result cell for 0.85 s, out of the finger's reach.
    player.game.app->Run(INTO_RESULT_FRAMES / 2);
    const Platform::Vector2 midway = PlayFieldPlayer::CenterOf(onionCell.GetSceneObject());
    EXPECT_GT(glm::distance(midway, onionStart), 10.0f);
    EXPECT_GT(glm::distance(midway, resultAt), 10.0f);
    EXPECT_NE(player.Screen().ObjectAt(midway), &onionCell.GetSceneObject());
    EXPECT_EQ(Table().Result().Value(), nullptr);
    EXPECT_FALSE(CookButtonInteractable());
    // Counted from the frame the flight was seen under way, so within a frame of its length.
    EXPECT_NEAR(INTO_RESULT_FRAMES / 2 + FramesUntilTheResult(), INTO_RESULT_FRAMES, 1);

    // Result shown: chopped onion with a success effect; the flown cells are gone and back in place,
    // the inventory greys and the touch area covers the field.
    const Settings::IIngredient* choppedOnion = Item("chopped_onion");
    EXPECT_EQ(result.Ingredient(), choppedOnion);
    EXPECT_FALSE(result.Ghostly());
    EXPECT_EQ(Ui::Testing::LookOf(result), "normal");
    EXPECT_EQ(EffectPlayed(), "SuccessSparkle(Clone)");
    EXPECT_EQ(View().DescriptionText()->GetText(), Ui::ItemCaption(*choppedOnion));
    EXPECT_FALSE(onionCell.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(View().ToolCell()->GetSceneObject().ActiveSelf());
    EXPECT_NEAR(glm::distance(PlayFieldPlayer::CenterOf(onionCell.GetSceneObject()), onionStart), 0.0f, 0.5f);
    ExpectTableCellsGhostly(true);
    EXPECT_FALSE(CookButtonInteractable());
    EXPECT_FALSE(player.Inventory().Interactable());
    EXPECT_EQ(Ui::Testing::LookOf(player.InventoryCell("tomato")), "semi") << "greyed";
    EXPECT_TRUE(TouchArea().IsActiveInHierarchy());
    EXPECT_EQ(player.Screen().ObjectAt(openSurface), &TouchArea());

    // The new recipe's window comes up over the touch area and takes the finger first.
    auto* window = player.Screen().Find<Ui::NewRecipeWindow>(true);
    ASSERT_TRUE(
        player.game.RunUntil([window] { return window->GetSceneObject().IsActiveInHierarchy(); }, 2 * FPS));
    player.Tap(openSurface);
    EXPECT_EQ(result.Ingredient(), choppedOnion) << "the window swallows the tap";
    player.Tap(player.ClickPoint(window->OkButton()->GetSceneObject()));
    ASSERT_TRUE(
        player.game.RunUntil([window] { return !window->GetSceneObject().IsActiveInHierarchy(); }, FPS));

    // Taking: a tap on the open surface, far from the result cell, flies the result to the first empty
    // grid cell in 0.2 s.
    const Ui::ItemCellView* target = player.Inventory().GetIngredientCell(choppedOnion, true).Cell;
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->IsEmpty());
    const Platform::Vector2 targetAt = PlayFieldPlayer::CenterOf(target->GetSceneObject());
    player.TapAndLift(openSurface);
    player.game.app->Run(RESULT_HOME_FRAMES / 2);
    const Platform::Vector2 flying = PlayFieldPlayer::CenterOf(result.GetSceneObject());
    EXPECT_GT(glm::distance(flying, resultAt), 10.0f);
    EXPECT_GT(glm::distance(flying, targetAt), 10.0f);
    EXPECT_FALSE(player.Inventory().Interactable());
    EXPECT_NEAR(RESULT_HOME_FRAMES / 2 + player.FramesUntil([&] { return result.IsEmpty(); }, FPS),
                RESULT_HOME_FRAMES, 1);

    // Cleared: the table is empty, the result is back in place and in the inventory.
    ExpectTableCleared();
    EXPECT_NEAR(glm::distance(PlayFieldPlayer::CenterOf(result.GetSceneObject()), resultAt), 0.0f, 0.5f);
    EXPECT_EQ(target->Ingredient(), choppedOnion);
    const auto& contents = player.game.FromScene<InventorySystem::Inventory>().Contents();
    EXPECT_EQ(contents[contents.Count() - 1], choppedOnion) << "appended to the inventory";
}

TEST_F(CookingCycleE2eTest, TrashCooksAtOnceWithAFailEffectAndIsTakenWithoutAFlightOrAnInventoryItem) {
    for (const char* id : {"tomato", "onion", "knife"}) {
        TapItem(id);
    }
    const std::size_t inventoryItems = player.game.FromScene<InventorySystem::Inventory>().Contents().Count();
    EXPECT_LE(CookUntilTheFlight(), 2) << "trash needs no cooking time";
    EXPECT_FALSE(ProgressBarShown() && View().CookingProgressBar()->FillAmount() > 0.0f);
    EXPECT_NEAR(FramesUntilTheResult(), INTO_RESULT_FRAMES, 1);
    Ui::ItemCellView& result = *View().ResultCell();
    ASSERT_NE(result.Ingredient(), nullptr);
    EXPECT_EQ(result.Ingredient()->Id(), "trash");
    EXPECT_EQ(EffectPlayed(), "TrashPuff(Clone)");
    EXPECT_FALSE(player.Inventory().Interactable());

    const Platform::Vector2 resultAt = PlayFieldPlayer::CenterOf(result.GetSceneObject());
    player.TapAndLift(PlayFieldPlayer::CenterOf(result.GetSceneObject()));
    EXPECT_TRUE(result.IsEmpty()) << "the trash does not fly";
    EXPECT_NEAR(glm::distance(PlayFieldPlayer::CenterOf(result.GetSceneObject()), resultAt), 0.0f, 0.5f);
    player.Settle();
    ExpectTableCleared();
    EXPECT_EQ(player.game.FromScene<InventorySystem::Inventory>().Contents().Count(), inventoryItems);

    // Laid again, the known trash shows as a greyed preview, which a tap does not take.
    for (const char* id : {"tomato", "onion", "knife"}) {
        TapItem(id);
    }
    ASSERT_NE(result.Ingredient(), nullptr);
    EXPECT_EQ(result.Ingredient()->Id(), "trash");
    EXPECT_TRUE(result.Ghostly());
    EXPECT_EQ(Ui::Testing::LookOf(result), "ghostly");
    player.Tap(PlayFieldPlayer::CenterOf(result.GetSceneObject()));
    EXPECT_TRUE(result.Ghostly());
    EXPECT_EQ(Table().CookingTool().Value(), Item("knife"));
    EXPECT_TRUE(player.Inventory().Interactable());
}

}  // namespace
}  // namespace Game::Testing
