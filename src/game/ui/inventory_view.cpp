/*
 * Lays the player's items out in cells and turns taps and drags into flights of a free cell and
 * requests on the UI messenger. Construct comes first: it wires cells, messenger and inventory,
 * and from then on a change of the contents redraws through RefreshList. The landing of a tapped
 * item raises the add or put request, which the view also hears itself to set or clear the ghostly
 * mark, meaning that the item lies on the table. Semighostly is the look of an item under way or
 * of a passive view. Late callbacks hold ObjectRefs and test them before use.
 */
#include "game/ui/inventory_view.h"

#include <stdexcept>
#include <string>
#include <typeindex>

#include "game/ui/cooking_table_view.h"
#include "game/ui/item_caption.h"
#include "platform/core/awaiters.h"
#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/reactive/operators.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"

namespace Game::Ui {

// Grid cells, services and subscriptions are left at their defaults, because the handlers capture
// the original's `this`. The copy therefore needs its own Construct, which its null _inventory
// permits.
InventoryView::InventoryView(const InventoryView& other)
    : CopyableComponent(other),
      IInjectable(other),
      _ingredientsRoot(other._ingredientsRoot),
      _itemCellTemplate(other._itemCellTemplate),
      _rowMaxIngredients(other._rowMaxIngredients),
      _toolCells(other._toolCells),
      _nameTag(other._nameTag) {}

// Covers the same references that the copy constructor takes over. A new scene reference has to be
// added in both places, or a clone keeps pointing at the original's object.
void InventoryView::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_ingredientsRoot);
    map.Remap(_itemCellTemplate);
    for (auto& cell : _toolCells) {
        map.Remap(cell);
    }
    map.Remap(_nameTag);
}

void InventoryView::SetRowMaxIngredients(int count) {
    // With 0 cells per line AppendIngredientCellsLine would add nothing, and ShowIngredient would
    // then index past the end of the grid.
    if (count < 1) {
        throw std::invalid_argument("InventoryView: a grid line needs at least 1 cell, not " +
                                    std::to_string(count));
    }
    _rowMaxIngredients = count;
}

std::vector<ItemCellView*> InventoryView::ToolCells() const {
    std::vector<ItemCellView*> cells;
    for (const auto& cell : _toolCells) {
        cells.push_back(cell.Get());
    }
    return cells;
}

// Only stores the references. Tool cells get their area type and handlers in Construct, so a row
// set after that would not respond to the player.
void InventoryView::SetToolCells(const std::vector<ItemCellView*>& cells) {
    _toolCells.clear();
    for (ItemCellView* cell : cells) {
        _toolCells.emplace_back(cell);
    }
}

ItemCellView& InventoryView::IngredientCellAt(std::size_t index) const {
    // A cell that was destroyed while its slot remains counts as missing too, so the returned
    // reference is to a live cell.
    if (index >= _ingredientCells.size() || !_ingredientCells[index]) {
        throw std::out_of_range("InventoryView: no ingredient cell " + std::to_string(index) + " of " +
                                std::to_string(_ingredientCells.size()));
    }
    return *_ingredientCells[index];
}

void InventoryView::InjectFrom(const Platform::DiContainer& container) {
    // Both services have to be in place before Construct, which throws without them.
    _tweenManager = &container.Resolve<Platform::TweenManager>();
    _taskScope = &container.Resolve<Platform::TaskScope>();
    Construct(container.Resolve<InventorySystem::Inventory>(), container.Resolve<CameraPositionService>(),
              container.Resolve<Platform::Transform>(std::type_index(typeid(InventoryView))),
              container.Resolve<Events::Ui::UiMessenger>(), container.Resolve<CookingSystem::CookingTable>(),
              container.Resolve<ICookingTableView>(), container.Resolve<IObjectInjector>(),
              container.Resolve<Code::Ui::FreeCellView>());
}

void InventoryView::Construct(InventorySystem::Inventory& inventory,
                              CameraPositionService& cameraPositionService,
                              Platform::Transform& /*dynamicCanvasRoot*/,
                              Events::Ui::UiMessenger& uiMessenger,
                              const CookingSystem::CookingTable& cookingTable,
                              ICookingTableView& cookingTableView, IObjectInjector& objectInjector,
                              Code::Ui::FreeCellView& freeCell) {
    const std::string where = "InventoryView at '" + GetSceneObject().Path() + "'";
    // _inventory doubles as the mark that set-up has happened. A second pass would subscribe every
    // tool cell again, and each gesture would be handled twice.
    if (_inventory != nullptr) {
        throw std::logic_error(where + " was set up twice; inject the view once");
    }
    if (!_ingredientsRoot || !_itemCellTemplate) {
        throw std::logic_error(where +
                               " lacks its grid; set 'ingredientsRoot' and 'itemCellTemplate' in the scene");
    }
    if (_tweenManager == nullptr || _taskScope == nullptr) {
        throw std::logic_error(where + " has no tween manager or task scope; set it up through InjectFrom");
    }
    _inventory = &inventory;
    _cameraPositionService = &cameraPositionService;
    _uiMessenger = &uiMessenger;
    _cookingTable = &cookingTable;
    _cookingTableView = &cookingTableView;
    _objectInjector = &objectInjector;
    for (const auto& cell : _toolCells) {
        if (!cell) {
            throw std::logic_error(where + " has a tool cell that no longer exists");
        }
        cell->SetAreaType(ScreenAreaType::Inventory);
        SubscribeCell(*cell);
    }
    // The order matters from here: the grid line needs the object injector stored above, and the
    // first refresh needs that line to exist. The free cell is stored before any inventory handler
    // is attached.
    _freeCell = &freeCell;
    AppendIngredientCellsLine();
    Subscriptions(uiMessenger);
    // Start ran too early to show anything, so its refresh is made up for here. Otherwise Start
    // does it later.
    if (_startedBeforeConstruct) {
        RefreshList();
    }
}

void InventoryView::Start() {
    if (_inventory == nullptr) {
        // Injected after its first frame: the set-up shows the inventory instead.
        _startedBeforeConstruct = true;
        return;
    }
    RefreshList();
}

void InventoryView::RequireConstructed() const {
    if (_inventory == nullptr) {
        throw std::logic_error("InventoryView at '" + GetSceneObject().Path() +
                               "' was used before it was set up; inject it first");
    }
}

// The handlers capture a raw `this`, so the subscriptions stay in the view's own vector and must
// not outlive it. Call this once per cell.
void InventoryView::SubscribeCell(ItemCellView& cell) {
    _cellSubscriptions.push_back(
        cell.OnCellDragBegin().Subscribe([this](ItemCellView& c) { OnCellDragBegin(c); }));
    _cellSubscriptions.push_back(cell.OnCellDrag().Subscribe(
        [this](ItemCellView& c, const Platform::Vector2& screenPosition) { OnCellDrag(c, screenPosition); }));
    _cellSubscriptions.push_back(cell.OnCellDragEnd().Subscribe(
        [this](ItemCellView& c, IItemCellDragCatcher* catcher) { OnCellDragEnd(c, catcher); }));
    _cellSubscriptions.push_back(cell.OnCellClick().Subscribe([this](ItemCellView& c) { OnCellClick(c); }));
    _cellSubscriptions.push_back(cell.OnCellPress().Subscribe([this](ItemCellView& c) { OnCellPress(c); }));
    _cellSubscriptions.push_back(
        cell.OnCellRelease().Subscribe([this](ItemCellView& c) { OnCellRelease(c); }));
}

void InventoryView::OnCellPress(ItemCellView& cell) {
    // Cleared on each press, even in a passive view. If a release after a tag was not followed by
    // a click, the leftover mark would swallow the next tap on that cell.
    _releasedAfterTag.Reset();
    if (!_interactable) {
        return;
    }
    _cookingTableView->ShowDescription(ItemCaption(*cell.Ingredient()));
    if (_nameTag) {
        _nameTag->BeginHold(cell);
    }
}

void InventoryView::OnCellRelease(ItemCellView& cell) {
    if (_nameTag && _nameTag->EndHold(cell)) {
        // The finger lifts after reading the tag: that is not a tap that sends the item to the table.
        _releasedAfterTag = &cell;
    }
}

// Grows the grid by one whole line at its end, so indices of existing cells stay valid. A new cell
// is injected before its gestures are subscribed, and it joins _ingredientCells last.
void InventoryView::AppendIngredientCellsLine() {
    for (int i = 0; i < _rowMaxIngredients; ++i) {
        ItemCellView& cell =
            Platform::SceneObject::Instantiate(*_itemCellTemplate, _ingredientsRoot->GetSceneObject());
        cell.SetAreaType(ScreenAreaType::Inventory);
        _objectInjector->InjectGO(cell.GetSceneObject());
        SubscribeCell(cell);
        _ingredientCells.emplace_back(&cell);
    }
}

void InventoryView::Subscriptions(Events::Ui::UiMessenger& uiMessenger) {
    _putIngredientToInventorySubscription =
        uiMessenger.Subscribe(this, &InventoryView::OnPutIngredientToInventoryRequest);
    // Ahead of every other handler: when the table refuses the put and sends the item back at once,
    // the item must already be marked as lying on the table, or the mark would outlive the refusal.
    _addIngredientToTableSubscription =
        uiMessenger.Subscribe(this, &InventoryView::OnAddIngredientToTableRequest, true);
    _takeResultAwaitingSubscription = uiMessenger.Subscribe(this, &InventoryView::OnTakeResultAwaitingStatus);
    const auto& contents = _inventory->Contents();
    // The details of the change are dropped, since RefreshList reads the whole contents again.
    // Adds and removals can thus share one handler.
    _contentsSubscription =
        Platform::Merge(Platform::AsUnit(contents.ObserveAdd()), Platform::AsUnit(contents.ObserveRemove()))
            .Subscribe([this] { RefreshList(); });
}

// Tools and ingredients are counted separately, and an item's place among its own kind is its cell
// index. Contents of tool A, ingredient B, tool C, ingredient D put A and C in tool cells 0 and 1,
// and B and D in grid cells 0 and 1.
void InventoryView::RefreshList() {
    int toolIndex = 0;
    int ingredientIndex = 0;
    for (const Settings::IIngredient* item : _inventory->Contents()) {
        if (item->IsTool()) {
            ShowTool(toolIndex++, item);
        } else {
            ShowIngredient(ingredientIndex++, item);
        }
    }
}

void InventoryView::ShowTool(int index, const Settings::IIngredient* ingredient) {
    if (index >= static_cast<int>(_toolCells.size())) {
        // insert reports true only for an id not seen before. Refreshes run on every change of the
        // contents, so the warning would otherwise repeat each time.
        if (_toolsWithoutCell.insert(ingredient->Id()).second) {
            Platform::Log::Warning("InventoryView: the tool row has " + std::to_string(_toolCells.size()) +
                                   " cells; tool '" + ingredient->Id() + "' is not shown");
        }
        return;
    }
    _toolCells[static_cast<std::size_t>(index)]->Assign(ingredient);
}

void InventoryView::ShowIngredient(int index, const Settings::IIngredient* ingredient) {
    // Adds a line as soon as an item would take the last cell, which keeps an empty one behind it.
    // With 5 cells, index 3 fits (3 > 3 is false), while index 4 brings the grid to 10. The size
    // is cast to int before the subtraction because an unsigned 1 - 2 would wrap to a huge number.
    if (index > static_cast<int>(_ingredientCells.size()) - 2) {
        AppendIngredientCellsLine();
    }
    _ingredientCells[static_cast<std::size_t>(index)]->Assign(ingredient);
}

void InventoryView::SetInteractable(bool interactable) {
    for (const auto& cell : _ingredientCells) {
        cell->SetSemighostly(!interactable);
    }
    for (const auto& cell : _toolCells) {
        cell->SetSemighostly(!interactable);
    }
    // Kept apart from the cells' looks because landings and drags that end later ask it whether
    // they may brighten a cell again.
    _interactable = interactable;
}

ItemCellView::ItemCellViewInfo InventoryView::GetIngredientCell(const Settings::IIngredient* ingredient,
                                                                bool firstFreeIfNotPresent) const {
    if (ingredient == nullptr) {
        return ItemCellView::ItemCellViewInfo::Empty;
    }
    const auto& cells = ingredient->IsTool() ? _toolCells : _ingredientCells;
    for (const auto& cell : cells) {
        // Matches by pointer, unlike FindCellAndMark, which uses Equals. Both conditions are
        // tested cell by cell, so with `firstFreeIfNotPresent` an empty cell that comes before the
        // item's own cell is the one returned.
        if (cell && (cell->Ingredient() == ingredient || (firstFreeIfNotPresent && cell->IsEmpty()))) {
            return ItemCellView::ItemCellViewInfo(cell.Get(), -1);
        }
    }
    return ItemCellView::ItemCellViewInfo::Empty;
}

// Looks through the grid first, then the tool row, and marks only the first cell whose item equals
// the given one. `semighostly` picks which of the two marks is changed, and `ghostlyVisualStatus`
// is its new value. The result is false when no cell holds such an item.
bool InventoryView::FindCellAndMark(const Settings::IIngredient* ingredient, bool ghostlyVisualStatus,
                                    bool semighostly) {
    auto holds = [ingredient](const Platform::ObjectRef<ItemCellView>& cell) {
        return cell && cell->Ingredient() != nullptr && cell->Ingredient()->Equals(ingredient);
    };
    ItemCellView* found = nullptr;
    for (const auto& cell : _ingredientCells) {
        if (holds(cell)) {
            found = cell.Get();
            break;
        }
    }
    if (found == nullptr) {
        for (const auto& cell : _toolCells) {
            if (holds(cell)) {
                found = cell.Get();
                break;
            }
        }
    }
    if (found == nullptr) {
        return false;
    }
    if (semighostly) {
        found->SetSemighostly(ghostlyVisualStatus);
    } else {
        found->SetGhostly(ghostlyVisualStatus);
    }
    return true;
}

void InventoryView::OnAddIngredientToTableRequest(const Events::Ui::AddIngredientToTableRequest& evnt) {
    FindCellAndMark(evnt.Ingredient, true, false);
}

void InventoryView::OnPutIngredientToInventoryRequest(
    const Events::Ui::PutIngredientToInventoryRequest& evnt) {
    // An item that has a cell is already owned and merely comes back from the table, so clearing
    // its mark is enough. One without a cell is new to the player and goes into the inventory.
    if (!FindCellAndMark(evnt.Ingredient, false, false)) {
        _inventory->AppendIngredient(evnt.Ingredient);
    }
}

void InventoryView::OnTakeResultAwaitingStatus(const Events::Ui::TakeResultAwaitingStatusEvent& evnt) {
    SetInteractable(!evnt.AwaitingInProgress);
}

void InventoryView::OnCellClick(ItemCellView& cell) {
    // An item already travelling (tapped a moment ago, or dragged by another finger) is left to land.
    if (_releasedAfterTag.Get() == &cell) {
        _releasedAfterTag.Reset();
        return;
    }
    if (!_interactable || _freeCell->Carries(cell)) {
        return;
    }
    if (!cell.Ghostly()) {
        TryAddIngredientToTable(cell);
        return;
    }
    const Settings::IIngredient* ingredient = cell.Ingredient();
    Platform::Vector3 start{0.0f};
    if (ingredient->IsTool()) {
        start = _cookingTableView->ToolCellWorldPosition();
    } else {
        // The flight back starts from the table cell that holds the item, so this has to be looked
        // up while the item is still there.
        ItemCellView::ItemCellViewInfo onTable = _cookingTableView->GetIngredientCell(ingredient);
        if (onTable.Cell == nullptr) {
            // Marked as lying on the table, but no table cell holds it: nothing to fly back, just free it.
            _uiMessenger->RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(ingredient));
            return;
        }
        start = onTable.Cell->GetPosition();
    }
    Code::Ui::FreeCellView& flight = _freeCell->RentForFlight(&cell);
    flight.Assign(ingredient);
    Platform::ObjectRef<InventoryView> self(this);
    Platform::ObjectRef<Code::Ui::FreeCellView> flightRef(&flight);
    // The request goes out on landing, so the cell stays ghostly during the flight. The view or
    // the flight cell may be destroyed in those 0.25 seconds, hence the separate checks on each.
    flight.Move(start, cell.GetPosition(), FLIGHT_TIME, [self, flightRef, ingredient] {
        if (flightRef) {
            flightRef->SetActive(false);
        }
        if (self) {
            self->_uiMessenger->RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(ingredient));
        }
    });
}

void InventoryView::TryAddIngredientToTable(ItemCellView& cell) {
    const Settings::IIngredient* ingredient = cell.Ingredient();
    // A full table stops ingredients only. A tool flies to the tool cell and needs no free
    // ingredient cell.
    if (_cookingTable->IsFull() && !ingredient->IsTool()) {
        return;
    }
    const Platform::Vector3 start = cell.GetPosition();
    ItemCellView::ItemCellViewInfo info = ItemCellView::ItemCellViewInfo::Empty;
    Platform::Vector3 target{0.0f};
    if (ingredient->IsTool()) {
        target = _cookingTableView->ToolCellWorldPosition();
    } else {
        // The cell is taken at the tap: items still in the air hold theirs, so each tap gets its own.
        info = _cookingTableView->GetEmptyCell();
        if (info.Cell == nullptr) {
            return;
        }
        _cookingTableView->ReserveCell(info.Index);
        target = info.Cell->GetPosition();
    }
    // Shows the item as under way. The ghostly mark waits for the add request at landing.
    cell.SetSemighostly(true);
    Code::Ui::FreeCellView& flight = _freeCell->RentForFlight(&cell);
    flight.SetPosition(start);
    flight.Assign(ingredient);
    Platform::ObjectRef<InventoryView> self(this);
    Platform::ObjectRef<ItemCellView> source(&cell);
    Platform::ObjectRef<Code::Ui::FreeCellView> flightRef(&flight);
    // Copied out for the callback, which runs after `info` is gone. A tool keeps the index of the
    // Empty info, as it reserved no cell.
    const int index = info.Index;
    flight.Move(start, target, FLIGHT_TIME, [self, source, flightRef, ingredient, index] {
        if (flightRef) {
            flightRef->SetActive(false);
        }
        if (!self) {
            return;
        }
        // The reservation ends before the request is raised, so handlers of the request find the
        // target cell no longer held by this flight.
        if (index >= 0) {
            self->_cookingTableView->ReleaseCell(index);
        }
        self->_uiMessenger->RaiseEvent(Events::Ui::AddIngredientToTableRequest(ingredient, index));
        // The view's own handler has marked the cell ghostly by now if the item stayed on the
        // table. A cell without that mark was refused and sent back, so it looks available again,
        // unless the whole view has turned passive.
        if (source && !source->Ghostly() && self->_interactable) {
            source->SetSemighostly(false);
        }
    });
}

void InventoryView::OnCellDragBegin(ItemCellView& cell) {
    // A refused drag rents no cell. The later drag and drag-end events for it find none through
    // DragCellOf and do nothing more.
    if (!_interactable || cell.Ghostly() || _freeCell->Carries(cell)) {
        return;
    }
    FindCellAndMark(cell.Ingredient(), true, true);
    _freeCell->RentForDrag(cell).Assign(cell.Ingredient());
    _cookingTableView->ShowDescription(ItemCaption(*cell.Ingredient()));
    _cookingTableView->ShowDropTargets(cell.Ingredient());
}

void InventoryView::OnCellDrag(ItemCellView& cell, const Platform::Vector2& screenPosition) {
    if (!_interactable) {
        return;
    }
    if (Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(cell)) {
        dragged->SetPosition(_cameraPositionService->ScreenTo3dPosition(screenPosition));
    }
}

void InventoryView::OnCellDragEnd(ItemCellView& cell, IItemCellDragCatcher* catcher) {
    // Comes before every early return, so the drop targets are cleared however the drag ends.
    _cookingTableView->ShowDropTargets(nullptr);
    Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(cell);
    if (dragged == nullptr || !dragged->GetSceneObject().ActiveSelf()) {
        // The drag was refused at its start: nothing follows the finger.
        return;
    }
    // The item reached the table or left its cell while the finger was moving, so there is nothing
    // to bring home and the dragged copy just vanishes.
    if (cell.Ghostly() || cell.IsEmpty()) {
        dragged->SetActive(false);
        return;
    }
    if (!_interactable) {
        // The view turned passive during the drag (a result appeared): bring the shown item home without
        // touching the looks, which the passive view greys.
        FlyHome(*dragged, cell, false);
        return;
    }
    if (catcher != nullptr && catcher->ScreenAreaType() != ScreenAreaType::Inventory) {
        if (catcher->CanCatch()) {
            // A catcher of the table handles the drop.
            _taskScope->Start(RestoreLookAfterTableDrop(&cell));
            return;
        }
        // A ghostly table cell ignores drops. While a dish cooks (the table's cells are all ghostly) the
        // item shakes and the player hears why; over a greyed preview it just goes home.
        const ItemCellView* toolCell = _cookingTableView->GetToolCell().Cell;
        if (toolCell != nullptr && toolCell->Ghostly()) {
            _cookingTableView->ShowDescription(CookingTableView::BUSY_REFUSED_TEXT);
            FlyHome(*dragged, cell, true, true);
            return;
        }
    }
    // Reached by a drop on nothing, on the inventory itself, or on a table target that refuses
    // while the tool cell is not ghostly.
    FlyHome(*dragged, cell, true);
}

void InventoryView::FlyHome(Code::Ui::FreeCellView& flight, ItemCellView& cell, bool restoreLook,
                            bool shake) {
    Platform::ObjectRef<InventoryView> self(this);
    Platform::ObjectRef<ItemCellView> cellRef(&cell);
    Platform::ObjectRef<Code::Ui::FreeCellView> flightRef(&flight);
    auto end = [self, cellRef, flightRef, restoreLook] {
        if (flightRef) {
            flightRef->SetActive(false);
        }
        // Things may have changed during the flight: an item now on the table or a view gone
        // passive keeps its present look.
        if (self && restoreLook && cellRef && !cellRef->Ghostly() && self->_interactable) {
            cellRef->SetSemighostly(false);
        }
    };
    if (shake) {
        flight.ShakeThenMove(cell.GetPosition(), FLIGHT_TIME, end);
    } else {
        // Starts from wherever the finger left the flight cell, not from a fixed point.
        flight.Move(flight.GetPosition(), cell.GetPosition(), FLIGHT_TIME, end);
    }
}

Platform::Task InventoryView::RestoreLookAfterTableDrop(Platform::ObjectRef<ItemCellView> cell) {
    Platform::ObjectRef<InventoryView> self(this);
    // The wait condition works on this copy and not on the member, since the view may be destroyed
    // while the task is suspended. For the same reason `self` is tested before any member is read
    // afterwards.
    Platform::ObjectRef<Code::Ui::FreeCellView> pool = _freeCell;
    // The catcher takes the drag's cell on after this handler; once nothing carries the item any
    // more, an item that did not reach the table looks available again.
    co_await Platform::WaitUntil([pool, cell] { return !pool || !cell || !pool->Carries(*cell); });
    if (!self || !cell) {
        co_return;
    }
    if (_interactable && !cell->Ghostly()) {
        cell->SetSemighostly(false);
    }
}

}  // namespace Game::Ui
