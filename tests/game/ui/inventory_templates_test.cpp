// The authored play-field templates: they load with the registered components, and the inventory panel
// comes to life from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/cooking/cooking_service.h"
#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/inventory_ui_components.h"
#include "game/ui/inventory_view.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_components.h"
#include "play_field_test_support.h"

namespace Game::Ui::Testing {
namespace {

using ::testing::ElementsAre;

// A table that takes nothing: the inventory needs one to be set up.
class EmptyTable final : public ICookingTableView {
public:
    // The answers here are placeholders that let the inventory be injected; no test in this
    // document moves an item onto this table.
    Vector3 ToolCellWorldPosition() const override { return Vector3{0.0f}; }
    ItemCellView::ItemCellViewInfo GetNearestCell(const Vector3&) const override {
        return ItemCellView::ItemCellViewInfo::Empty;
    }
    ItemCellView::ItemCellViewInfo GetToolCell() const override {
        return ItemCellView::ItemCellViewInfo::Empty;
    }
    ItemCellView::ItemCellViewInfo GetIngredientCell(const Settings::IIngredient*) const override {
        return ItemCellView::ItemCellViewInfo::Empty;
    }
    ItemCellView::ItemCellViewInfo GetEmptyCell() const override {
        return ItemCellView::ItemCellViewInfo::Empty;
    }
    // Refusing every ingredient agrees with the empty cell infos above: there is no cell that
    // could take one.
    bool CanReceiveIngredient(const Settings::IIngredient*) const override { return false; }
    void ReserveCell(int) override {}
    void ReleaseCell(int) override {}
    void ShowDescription(const std::string&) override {}
    void ShowDropTargets(const Settings::IIngredient*) override {}
};

class InventoryTemplatesTest : public ::testing::Test {
public:
    // The template library is built from the registry before this body runs, while the registry is
    // still empty. That works because both registrations finish before a test asks for its first
    // template.
    InventoryTemplatesTest() {
        Platform::RegisterUiComponents(registry);
        RegisterInventoryUiComponents(registry);
    }
    Platform::ComponentRegistry registry;
    Platform::TemplateLibrary templates{PANTRYLAB_CONTENT_DIR, registry};
};

TEST_F(InventoryTemplatesTest, TheItemCellHasEveryPartAndPopsItsIconWhenAnItemAppears) {
    // This is the template's own object, not a copy placed in a scene, so the checks read the
    // authored values before any injection has touched them.
    SceneObject& root = templates.Get("templates/item_cell.json");
    auto* cell = root.GetComponent<ItemCellView>();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Icon(), nullptr);
    EXPECT_EQ(cell->Icon()->GetSceneObject().Name(), "Icon");
    ASSERT_NE(cell->EmptyIcon(), nullptr);
    ASSERT_NE(cell->GhostlyIcon(), nullptr);
    EXPECT_FALSE(cell->GhostlyIcon()->ActiveSelf());
    // The alpha is authored as the byte 0x73, which is 115, so 115 / 255 gives about 0.451. The
    // comparison is exact and the value must come from the same division.
    EXPECT_EQ(cell->GhostlyIcon()->GetComponent<Platform::Image>()->GetColor().a, 0x73 / 255.0f);
    ASSERT_NE(cell->Center(), nullptr);
    EXPECT_EQ(cell->Center()->GetSceneObject().Parent(), &root);
    EXPECT_FALSE(cell->PassRaycast());
    EXPECT_FALSE(cell->DisableIfEmpty());
    // The sprite name is relative to the content folder. Looking for the file on disk catches a
    // template that names a picture which was moved or renamed.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(PANTRYLAB_CONTENT_DIR) / cell->UnknownIconSprite()));
    auto* animator = root.GetComponent<Platform::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->Clips().size(), 1u);
    const Platform::AnimationClip& appear = animator->Clips()[0];
    EXPECT_EQ(appear.id, ItemCellView::APPEAR_ID);
    EXPECT_NEAR(appear.duration, 0.25f, 0.05f);
    // The pop starts at 1, swells to 1.15 after a tenth of a second and is back at 1 when the clip
    // ends, so the icon is left at its normal size.
    EXPECT_FLOAT_EQ(appear.tracks.at(0).Sample(0.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(appear.tracks.at(0).Sample(0.1f).x, 1.15f);
    EXPECT_FLOAT_EQ(appear.tracks.at(0).Sample(appear.duration).x, 1.0f);
    // Cells of the inventory grid lie in a scroll view and must hand gestures on to it, unlike the
    // plain item cell, which keeps them.
    EXPECT_TRUE(templates.Get("templates/inventory_cell.json").GetComponent<ItemCellView>()->PassRaycast());
}

TEST_F(InventoryTemplatesTest, TheFreeCellHidesWhileEmpty) {
    auto* freeCell = templates.Get("templates/free_cell.json").GetComponent<Code::Ui::FreeCellView>();
    ASSERT_NE(freeCell, nullptr);
    EXPECT_TRUE(freeCell->DisableIfEmpty());
    ASSERT_NE(freeCell->Icon(), nullptr);
    ASSERT_NE(freeCell->Center(), nullptr);
}

TEST_F(InventoryTemplatesTest, TheInventoryPanelShowsItsToolsAndAFiveColumnGridThatScrolls) {
    UiStage stage;
    auto catalog = MakePlayFieldCatalog();
    // Tools and ingredients are mixed on purpose: two tools, knife and pot, must go to the tool
    // row, which leaves five ingredients for the grid.
    InventorySystem::Inventory inventory(
        catalog->ingredients,
        std::vector<std::string>{"tomato", "knife", "onion", "water", "salt", "pepper", "pot"});
    Events::Ui::UiMessenger uiMessenger;
    Events::Level::LevelMessenger levelMessenger;
    Platform::MemoryPreferenceStore preferences;
    RecipeLibrarySystem::KnownRecipesLibrary library(levelMessenger, catalog->recipes, catalog->ingredients,
                                                     catalog->settings, preferences, stage.tasks);
    // The objects are made in the order they need each other: the table takes both the recipe
    // library above and this service.
    CookingSystem::CookingService cookingService(catalog->recipes, catalog->ingredients);
    CookingSystem::CookingTable table(library, catalog->recipes, catalog->ingredients, cookingService,
                                      levelMessenger, catalog->settings, stage.clock);
    EmptyTable emptyTable;

    SceneObject& panel =
        Platform::SceneObject::Instantiate(templates.Get("templates/inventory.json"), *stage.canvasObject);
    // The anchors span the bottom edge of the canvas and the width delta is zero, so the panel is
    // as wide as the canvas. With the pivot at the bottom it reaches from 20 to 760 above that
    // edge.
    Platform::RectTransform& panelRect = *panel.GetRectTransform();
    panelRect.SetAnchorMin(Vector2{0.0f, 0.0f});
    panelRect.SetAnchorMax(Vector2{1.0f, 0.0f});
    panelRect.SetPivot(Vector2{0.5f, 0.0f});
    panelRect.SetSizeDelta(Vector2{0.0f, 740.0f});
    panelRect.SetAnchoredPosition(Vector2{0.0f, 20.0f});
    // The free cell is made under the canvas before the injection below, so the one walk over the
    // canvas can reach it as well as the panel.
    Code::Ui::FreeCellView& freeCell = Code::Ui::FreeCellView::CreateFreeCell(
        *templates.Get("templates/free_cell.json").GetComponent<Code::Ui::FreeCellView>(),
        stage.canvasObject->GetTransform());

    using Contracts = Platform::DiContainer::Contracts;
    Platform::DiContainer container;
    ContainerObjectInjector injector(container);
    stage.BindCellServices(container, catalog->settings);
    auto* view = panel.GetComponent<InventoryView>();
    ASSERT_NE(view, nullptr);
    container.BindInstance(inventory, Contracts::TypeOnly);
    container.BindInstance(uiMessenger, Contracts::TypeOnly);
    container.BindInstance(table, Contracts::TypeOnly);
    // The type is spelled out so that the table is bound as the interface; deduced from the
    // argument, it would be bound as EmptyTable.
    container.BindInstance<ICookingTableView>(emptyTable, Contracts::TypeOnly);
    container.BindInstance<IObjectInjector>(injector, Contracts::TypeOnly);
    container.BindInstance(freeCell, Contracts::TypeOnly);
    container.BindInstance(*view, Contracts::TypeOnly);
    container.BindInstance(stage.canvasObject->GetTransform(), Contracts::TypeOnly);
    // This comes after the last binding, because the view receives its inventory, messenger,
    // tables and free cell here.
    container.InjectGameObject(*stage.canvasObject);
    // Let frames pass before positions are read, so the checks below look at the running scene and
    // not at its state straight after injection.
    stage.Frame();
    stage.Frame();

    std::vector<std::string> tools;
    for (ItemCellView* cell : view->ToolCells()) {
        // An empty cell is written as an empty string, so the list keeps all five places and shows
        // gaps as well as order.
        tools.push_back(cell->Ingredient() != nullptr ? cell->Ingredient()->Id() : "");
    }
    EXPECT_THAT(tools, ElementsAre("knife", "pot", "", "", ""));
    // Five ingredients fill the first line completely. The grid keeps at least one empty cell, so
    // a second line of five is added.
    ASSERT_EQ(view->IngredientCellCount(), 10u);
    EXPECT_TRUE(view->IngredientCellAt(0).PassRaycast());
    // Y grows upwards: cells of one line share this value, and the next line has a smaller one.
    const float firstRowY = view->IngredientCellAt(0).GetPosition().y;
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(view->IngredientCellAt(i).GetPosition().y, firstRowY);
        EXPECT_GT(view->IngredientCellAt(i).GetPosition().x, view->IngredientCellAt(i - 1).GetPosition().x);
    }
    EXPECT_LT(view->IngredientCellAt(5).GetPosition().y, firstRowY) << "the sixth cell opens the next line";
    EXPECT_FALSE(freeCell.GetSceneObject().ActiveSelf());

    // The grid lies in a scroll view, its cells take the pointer, and the panel catches drops.
    ASSERT_NE(view->IngredientCellAt(0).GetSceneObject().GetComponentInParent<Platform::ScrollRect>(),
              nullptr);
    // The pointer works in pixels, so the canvas position is converted first. The hit must be the
    // cell itself, not the scroll view behind it or an icon inside it.
    EXPECT_EQ(stage.events.Raycast(stage.Pixel(view->IngredientCellAt(0).GetPosition())).object.Get(),
              &view->IngredientCellAt(0).GetSceneObject());
    EXPECT_EQ(panel.GetComponent<IItemCellDragCatcher>()->ScreenAreaType(), ScreenAreaType::Inventory);
}

}  // namespace
}  // namespace Game::Ui::Testing
