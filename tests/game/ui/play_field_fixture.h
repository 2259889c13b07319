#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cooking/cooking_service.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/events/ui_events.h"
#include "game/events/ui_messenger.h"
#include "game/inventory/inventory.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/i_cooking_table_view.h"
#include "game/ui/inventory_catch_area.h"
#include "game/ui/inventory_view.h"
#include "game/ui/result_touch_catcher.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/ui/scroll_rect.h"
#include "play_field_test_support.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Ui::Testing {

// A stand-in for the cooking table view: real table cells that follow the model, the lookups the
// inventory and the table drop area use, and just enough of the table's own gesture handling (a table
// item being dragged is hidden while the free cell shows it; an ingredient dropped on a table cell is
// requested onto that cell) to play the drops through. Its request handlers are subscribed when it is
// made, before the inventory view's.
class TableStub final : public ICookingTableView {
public:
    TableStub(CookingSystem::CookingTable& table, Events::Ui::UiMessenger& uiMessenger,
              std::vector<ItemCellView*> ingredientCells, ItemCellView& toolCell, ItemCellView& resultCell);
    TableStub(const TableStub&) = delete;
    TableStub& operator=(const TableStub&) = delete;

    // Subscribes to the table cells; call once the cells and the free cell are set up.
    void WatchCells(Code::Ui::FreeCellView& freeCell, const CameraPositionService& cameraPositionService);

    Platform::Vector3 ToolCellWorldPosition() const override { return _toolCell.GetPosition(); }
    ItemCellView::ItemCellViewInfo GetNearestCell(const Platform::Vector3& position) const override;
    ItemCellView::ItemCellViewInfo GetToolCell() const override { return {&_toolCell, -1}; }
    ItemCellView::ItemCellViewInfo GetIngredientCell(const Settings::IIngredient* ingredient) const override;
    ItemCellView::ItemCellViewInfo GetEmptyCell() const override;
    bool CanReceiveIngredient(const Settings::IIngredient* ingredient) const override {
        return _table.CanReceiveIngredient(ingredient) && (ingredient->IsTool() || GetEmptyCell().Cell);
    }
    void ReserveCell(int index) override;
    void ReleaseCell(int index) override;
    void ShowDescription(const std::string& text) override { description = text; }
    void ShowDropTargets(const Settings::IIngredient* item) override { dropTargetsFor = item; }

    // What the inventory last wrote to the description line, and whose drop targets it lit.
    std::string description;
    const Settings::IIngredient* dropTargetsFor = nullptr;

private:
    bool Taken(std::size_t index) const;
    void Refresh();
    void OnPut(const Events::Ui::AddIngredientToTableRequest& evnt);
    void OnTakeOff(const Events::Ui::PutIngredientToInventoryRequest& evnt);

    CookingSystem::CookingTable& _table;
    Events::Ui::UiMessenger& _uiMessenger;
    std::vector<ItemCellView*> _ingredientCells;
    ItemCellView& _toolCell;
    ItemCellView& _resultCell;
    std::vector<int> _reservations;
    Tarnel::EventSystem::EventSubscription _putSubscription;
    Tarnel::EventSystem::EventSubscription _takeOffSubscription;
    Platform::Subscription _replaced;
    Platform::Subscription _tool;
    std::vector<Platform::Subscription> _cellSubscriptions;
};

// Writes every UI request as a line, in the order they are raised: "add tomato 2", "put onion",
// "put none", "await on" / "await off".
class RequestLog {
public:
    explicit RequestLog(Events::Ui::UiMessenger& messenger);
    std::vector<std::string> lines;

private:
    void OnAdd(const Events::Ui::AddIngredientToTableRequest& evnt);
    void OnPut(const Events::Ui::PutIngredientToInventoryRequest& evnt);
    void OnAwait(const Events::Ui::TakeResultAwaitingStatusEvent& evnt);
    std::vector<Tarnel::EventSystem::EventSubscription> _subscriptions;
};

// A point of the table's open surface, clear of its cells.
inline const Vector2 TABLE_SURFACE{-390.0f, 250.0f};
// A grid cell's press must be held past the catch time, or the gesture scrolls the grid.
inline constexpr double HOLD = 0.3;

// One level's play field on a 1080x1920 canvas (canvas units, origin at the centre):
//   y 800..960    nothing that catches
//   y 100..800    the table: its open surface (CookingTableCatchArea), ingredient cells Cell0-Cell3 at
//                 y 450, the tool cell at (0, 680), the result cell at (0, 220)
//   y -900..0     the inventory (InventoryCatchArea, InventoryView): tool cells Tool0-Tool4 at y -100,
//                 the scrolling grid below y -200
// plus the free cell under a dynamic root and the result touch area over everything (inactive). The
// real model (inventory from `startIds`, cooking table) sits behind it. Frames run on construction so
// that the views have started and the grid is laid out.
class PlayField : public UiStage {
public:
    explicit PlayField(const std::vector<std::string>& startIds);
    ~PlayField() override;

    const Settings::IIngredient* Item(const std::string& id) const { return catalog->Item(id); }
    // The inventory cell of an item (grid or tool row).
    ItemCellView& InventoryCell(const std::string& id) const;
    // The inventory item ids shown in the grid, "" for empty cells.
    std::vector<std::string> GridIds() const;
    Vector2 At(const ItemCellView& cell) const;
    // Runs the frames of one flight of the free cell and the frame after it.
    void FinishFlights() { RunFor(0.25 + 2 * FRAME); }
    bool FreeCellShown() const { return freeCell->GetSceneObject().ActiveSelf(); }
    // Puts an ingredient on the table as the player's tap would, without a flight.
    void PutOnTable(const std::string& id, int index);

    std::unique_ptr<PlayFieldCatalog> catalog = MakePlayFieldCatalog();
    Events::Level::LevelMessenger levelMessenger;
    Platform::MemoryPreferenceStore preferences;
    RecipeLibrarySystem::KnownRecipesLibrary library;
    CookingSystem::CookingService cookingService;
    CookingSystem::CookingTable table;
    std::unique_ptr<InventorySystem::Inventory> inventory;
    Events::Ui::UiMessenger uiMessenger;
    RequestLog requests{uiMessenger};
    Platform::DiContainer container;
    ContainerObjectInjector injector{container};

    SceneObject* tableNode = nullptr;
    std::vector<ItemCellView*> tableCells;
    ItemCellView* toolCell = nullptr;
    ItemCellView* resultCell = nullptr;
    CookingTableCatchArea* tableArea = nullptr;
    SceneObject* inventoryNode = nullptr;
    InventoryView* inventoryView = nullptr;
    std::vector<ItemCellView*> toolCells;
    Platform::ScrollRect* scroll = nullptr;
    Code::Ui::FreeCellView* freeCell = nullptr;
    ResultTouchCatcher* resultTouch = nullptr;
    std::unique_ptr<SceneObject> cellTemplate;
    std::unique_ptr<SceneObject> freeCellTemplate;
    std::unique_ptr<TableStub> tableStub;
    CellEventLog tableLog;
};

}  // namespace Game::Ui::Testing
