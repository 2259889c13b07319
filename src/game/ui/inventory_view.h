#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/cooking/cooking_table.h"
#include "game/events/ui_events.h"
#include "game/events/ui_messenger.h"
#include "game/inventory/inventory.h"
#include "game/settings/ingredient.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/i_cooking_table_view.h"
#include "game/ui/i_object_injector.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/item_name_tag.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Ui {

// Shows every item the player owns in this level: tools in the fixed tool row of the layout,
// ingredients in a grid of cells that the view creates line by line inside a scroll view (it always
// keeps an empty cell). A tap sends an item to the table, a tap on an item lying on the table (ghostly)
// calls it back; a drag hands the item to the table's drop targets, and a drop anywhere else sends it
// home. While a cooked result waits to be taken every cell is greyed and the view ignores the player.
class InventoryView final : public Platform::CopyableComponent<InventoryView>, public Platform::IInjectable {
public:
    static constexpr int DEFAULT_ROW_MAX_INGREDIENTS = 5;
    // Seconds of every flight of the free cell that the view starts.
    static constexpr float FLIGHT_TIME = 0.25f;

    InventoryView() = default;
    // A copy takes the scene data only.
    InventoryView(const InventoryView& other);
    ~InventoryView() override = default;

    // --- Scene data ---------------------------------------------------------------------------------

    // The parent of the ingredient cells: the content of the scroll view.
    Platform::Transform* IngredientsRoot() const { return _ingredientsRoot.Get(); }
    void SetIngredientsRoot(Platform::Transform* root) { _ingredientsRoot = root; }
    // The cell copied for every ingredient cell; it should pass its gestures to the scroll view.
    ItemCellView* ItemCellTemplate() const { return _itemCellTemplate.Get(); }
    void SetItemCellTemplate(ItemCellView* cellTemplate) { _itemCellTemplate = cellTemplate; }
    // Cells added per line of the grid. Throws std::invalid_argument below 1.
    int RowMaxIngredients() const { return _rowMaxIngredients; }
    void SetRowMaxIngredients(int count);
    // The tool row, in order.
    std::vector<ItemCellView*> ToolCells() const;
    void SetToolCells(const std::vector<ItemCellView*>& cells);
    // The tag that shows an item's name above its cell while the cell is held; optional.
    ItemNameTag* NameTag() const { return _nameTag.Get(); }
    void SetNameTag(ItemNameTag* tag) { _nameTag = tag; }

    // --- Set-up -------------------------------------------------------------------------------------

    // Claims the tool cells, creates the first line of the grid and subscribes to the UI requests and
    // to the inventory (all for the view's lifetime). `dynamicCanvasRoot` is not used. Throws
    // std::logic_error for missing scene data, missing engine services (use InjectFrom) or a second call.
    void Construct(InventorySystem::Inventory& inventory, CameraPositionService& cameraPositionService,
                   Platform::Transform& dynamicCanvasRoot, Events::Ui::UiMessenger& uiMessenger,
                   const CookingSystem::CookingTable& cookingTable, ICookingTableView& cookingTableView,
                   IObjectInjector& objectInjector, Code::Ui::FreeCellView& freeCell);
    // Takes the tween manager and the scene's task scope, then Construct with the container's objects.
    void InjectFrom(const Platform::DiContainer& container) override;

    // --- Lookups ------------------------------------------------------------------------------------

    // The first cell of the item's kind (tool row or grid) that holds this very item or, with
    // `firstFreeIfNotPresent`, is empty: (cell, -1); ItemCellViewInfo::Empty when there is none (and for
    // nullptr).
    ItemCellView::ItemCellViewInfo GetIngredientCell(const Settings::IIngredient* ingredient,
                                                     bool firstFreeIfNotPresent) const;
    // The grid's cells in creation order.
    std::size_t IngredientCellCount() const { return _ingredientCells.size(); }
    // Throws std::out_of_range past the last cell.
    ItemCellView& IngredientCellAt(std::size_t index) const;
    // False while a cooked result waits to be taken.
    bool Interactable() const { return _interactable; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // Shows the inventory before the first frame.
    void Start() override;

private:
    void SetInteractable(bool interactable);
    void Subscriptions(Events::Ui::UiMessenger& uiMessenger);
    void SubscribeCell(ItemCellView& cell);
    void RefreshList();
    void ShowIngredient(int index, const Settings::IIngredient* ingredient);
    void ShowTool(int index, const Settings::IIngredient* ingredient);
    void AppendIngredientCellsLine();
    bool FindCellAndMark(const Settings::IIngredient* ingredient, bool ghostlyVisualStatus, bool semighostly);
    void TryAddIngredientToTable(ItemCellView& cell);

    void OnCellClick(ItemCellView& cell);
    // A press names the item on the table's description line and starts the hold for its name tag.
    void OnCellPress(ItemCellView& cell);
    void OnCellRelease(ItemCellView& cell);
    void OnCellDragBegin(ItemCellView& cell);
    void OnCellDrag(ItemCellView& cell, const Platform::Vector2& screenPosition);
    void OnCellDragEnd(ItemCellView& cell, IItemCellDragCatcher* catcher);
    void OnPutIngredientToInventoryRequest(const Events::Ui::PutIngredientToInventoryRequest& evnt);
    void OnAddIngredientToTableRequest(const Events::Ui::AddIngredientToTableRequest& evnt);
    void OnTakeResultAwaitingStatus(const Events::Ui::TakeResultAwaitingStatusEvent& evnt);

    // Flies `flight` back to `cell` and hides it; with `restoreLook`, the item looks available again
    // unless it lies on the table by then; with `shake`, it first shakes as a refused drop.
    void FlyHome(Code::Ui::FreeCellView& flight, ItemCellView& cell, bool restoreLook, bool shake = false);
    // After a drop handed to the table: once no item travels any more, an item that did not reach the
    // table looks available again.
    Platform::Task RestoreLookAfterTableDrop(Platform::ObjectRef<ItemCellView> cell);
    void RequireConstructed() const;

    // Scene data.
    Platform::ObjectRef<Platform::Transform> _ingredientsRoot;
    Platform::ObjectRef<ItemCellView> _itemCellTemplate;
    int _rowMaxIngredients = DEFAULT_ROW_MAX_INGREDIENTS;
    std::vector<Platform::ObjectRef<ItemCellView>> _toolCells;
    Platform::ObjectRef<ItemNameTag> _nameTag;
    // The cell whose press just ended with its name tag on show; its click is not a tap.
    Platform::ObjectRef<ItemCellView> _releasedAfterTag;

    // From Construct.
    InventorySystem::Inventory* _inventory = nullptr;
    ICookingTableView* _cookingTableView = nullptr;
    CameraPositionService* _cameraPositionService = nullptr;
    Events::Ui::UiMessenger* _uiMessenger = nullptr;
    const CookingSystem::CookingTable* _cookingTable = nullptr;
    IObjectInjector* _objectInjector = nullptr;
    std::vector<Platform::ObjectRef<ItemCellView>> _ingredientCells;
    Platform::ObjectRef<Code::Ui::FreeCellView> _freeCell;
    bool _interactable = true;

    // Engine services (InjectFrom).
    Platform::TweenManager* _tweenManager = nullptr;
    Platform::TaskScope* _taskScope = nullptr;

    bool _startedBeforeConstruct = false;
    // Tools that found no cell in the tool row, reported once each.
    std::unordered_set<std::string> _toolsWithoutCell;

    std::vector<Platform::Subscription> _cellSubscriptions;
    Tarnel::EventSystem::EventSubscription _putIngredientToInventorySubscription;
    Tarnel::EventSystem::EventSubscription _addIngredientToTableSubscription;
    Tarnel::EventSystem::EventSubscription _takeResultAwaitingSubscription;
    Platform::Subscription _contentsSubscription;
};

}  // namespace Game::Ui
