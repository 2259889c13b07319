/*
 * Builds a playable field of table, inventory, free cell and result touch area over the real
 * cooking and inventory models, for tests that tap and drag on it. TableStub stands between the
 * table model and the UI messenger: add requests go to the model, changes in the model come back
 * to the cells, and items pushed off the table leave as put requests. RequestLog writes those
 * requests down. PlayField has to work in order: nodes and cells, then the stub, then the
 * bindings, then injection, and only then the drag subscriptions.
 */
#include "play_field_fixture.h"

#include <limits>
#include <stdexcept>
#include <typeindex>

#include "platform/scene/rect_transform.h"
#include "platform/ui/grid_layout_group.h"

namespace Game::Ui::Testing {

using ItemCellViewInfo = ItemCellView::ItemCellViewInfo;

// The reservation counters are sized from the member _ingredientCells, not from the parameter,
// which has been moved from by then. This relies on _ingredientCells being declared before
// _reservations in the class.
TableStub::TableStub(CookingSystem::CookingTable& table, Events::Ui::UiMessenger& uiMessenger,
                     std::vector<ItemCellView*> ingredientCells, ItemCellView& toolCell,
                     ItemCellView& resultCell)
    : _table(table),
      _uiMessenger(uiMessenger),
      _ingredientCells(std::move(ingredientCells)),
      _toolCell(toolCell),
      _resultCell(resultCell),
      _reservations(_ingredientCells.size(), 0) {
    _takeOffSubscription = uiMessenger.Subscribe(this, &TableStub::OnTakeOff);
    _putSubscription = uiMessenger.Subscribe(this, &TableStub::OnPut);
    _replaced = table.Ingredients().ObserveReplace().Subscribe(
        [this](const Platform::CollectionReplaceEvent<const Settings::IIngredient*>& replaced) {
            // Refreshing first means the cells already show the new contents when the handlers of
            // the request below run. A null old value is passed on as well, and RequestLog writes
            // it as "put none".
            Refresh();
            _uiMessenger.RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(replaced.OldValue));
        });
}

// The drag handlers keep a reference to cameraPositionService and, on the ingredient cells, the
// drop handler uses this object, so both must outlive the cell subscriptions.
void TableStub::WatchCells(Code::Ui::FreeCellView& freeCell,
                           const CameraPositionService& cameraPositionService) {
    Platform::ObjectRef<Code::Ui::FreeCellView> free(&freeCell);
    auto watchDrags = [this, free, &cameraPositionService](ItemCellView& cell) {
        cell.SetAreaType(ScreenAreaType::CookingTable);
        _cellSubscriptions.push_back(cell.OnCellDragBegin().Subscribe([free](ItemCellView& dragged) {
            // A ghostly or empty cell rents no free cell. The drag and end handlers therefore ask
            // DragCellOf and act on the free cell only if it returns one.
            if (dragged.Ghostly() || dragged.IsEmpty()) {
                return;
            }
            dragged.SetVisible(false);
            free->RentForDrag(dragged).Assign(dragged.Ingredient());
        }));
        _cellSubscriptions.push_back(cell.OnCellDrag().Subscribe(
            [free, &cameraPositionService](ItemCellView& dragged, const Vector2& screenPosition) {
                if (Code::Ui::FreeCellView* shown = free->DragCellOf(dragged)) {
                    shown->SetPosition(cameraPositionService.ScreenTo3dPosition(screenPosition));
                }
            }));
        _cellSubscriptions.push_back(
            cell.OnCellDragEnd().Subscribe([free](ItemCellView& dragged, IItemCellDragCatcher*) {
                if (Code::Ui::FreeCellView* shown = free->DragCellOf(dragged)) {
                    shown->SetActive(false);
                }
                // Runs whether or not the free cell still belongs to this drag; inside the
                // condition above, a cell whose free cell had been taken over would stay hidden.
                dragged.SetVisible(true);
            }));
    };
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        watchDrags(*_ingredientCells[i]);
        // Copied into each handler, because the handlers run long after the loop has ended.
        const int index = static_cast<int>(i);
        _cellSubscriptions.push_back(_ingredientCells[i]->OnDropCatch().Subscribe(
            [this, free, index](ItemCellView&, ItemCellView& source) {
                // The free cell is hidden for every drop, even one that asks for nothing: a tool,
                // a ghostly cell or an empty source ends here without a request.
                free->SetActive(false);
                if (!source.Ghostly() && source.Ingredient() != nullptr && !source.Ingredient()->IsTool()) {
                    _uiMessenger.RaiseEvent(
                        Events::Ui::AddIngredientToTableRequest(source.Ingredient(), index));
                }
            }));
    }
    watchDrags(_toolCell);
    // The result cell gets the table's area type but no drag handlers, so dragging it moves
    // nothing here.
    _resultCell.SetAreaType(ScreenAreaType::CookingTable);
    _tool = _table.CookingTool().Subscribe([this](const Settings::IIngredient* tool) {
        // The tool cell still shows the previous tool at this point, which is how the replaced one
        // is found. Going from tool A to tool B, or to none, raises a put request for A before the
        // cell changes; the same tool again raises nothing.
        if (_toolCell.Ingredient() != nullptr && _toolCell.Ingredient() != tool) {
            _uiMessenger.RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(_toolCell.Ingredient()));
        }
        _toolCell.Assign(tool);
    });
}

// Copies slot i of the model to cell i for every cell, so the table must have at least as many
// slots as there are cells. PlayField makes exactly MAX_INGREDIENTS of them.
void TableStub::Refresh() {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        _ingredientCells[i]->Assign(_table.Ingredients()[i]);
    }
}

// A null ingredient never reaches the table, and one the table refuses is sent back as a put
// request. On success nothing is done here: the cells follow through the replace subscription.
void TableStub::OnPut(const Events::Ui::AddIngredientToTableRequest& evnt) {
    if (evnt.Ingredient == nullptr || !_table.PutIngredient(evnt.Ingredient, evnt.IngredientCellIndex)) {
        _uiMessenger.RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(evnt.Ingredient));
    }
}

// Also hears the put requests this class raises itself, so the table can be asked to take off null
// or an ingredient it has just refused.
void TableStub::OnTakeOff(const Events::Ui::PutIngredientToInventoryRequest& evnt) {
    _table.TakeOffIngredient(evnt.Ingredient);
}

// Compares squared distances, so no root is needed. On a tie the lower index wins, because only a
// smaller distance replaces the best, and without cells the result is Empty.
ItemCellViewInfo TableStub::GetNearestCell(const Platform::Vector3& position) const {
    ItemCellViewInfo best = ItemCellViewInfo::Empty;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        const Platform::Vector3 c = _ingredientCells[i]->GetPosition();
        float d =
            (c.x - position.x) * (c.x - position.x) + (c.y - position.y) * (c.y - position.y) + c.z * c.z;
        if (Taken(i)) {
            // A handicap rather than a ban, so a full table still yields a cell. With cells 260
            // apart, a drop 100 units from a taken cell scores 10000 + 10000 = 20000 against 160 *
            // 160 = 25600 for a free neighbour, and the taken cell wins. At 120 units it is 24400
            // against 19600, and the neighbour wins.
            d += 10000.0f;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = ItemCellViewInfo(_ingredientCells[i], static_cast<int>(i));
        }
    }
    return best;
}

// Gives the first match when an ingredient is shown twice. A null argument finds the first cell
// without an ingredient, even a reserved one, so use GetEmptyCell to look for room.
ItemCellViewInfo TableStub::GetIngredientCell(const Settings::IIngredient* ingredient) const {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        if (_ingredientCells[i]->Ingredient() == ingredient) {
            return ItemCellViewInfo(_ingredientCells[i], static_cast<int>(i));
        }
    }
    return ItemCellViewInfo::Empty;
}

// Skips cells that look empty but are reserved, so two items on their way are not sent to the same
// place. CanReceiveIngredient relies on the null cell in Empty to tell that there is no room.
ItemCellViewInfo TableStub::GetEmptyCell() const {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        if (!Taken(i)) {
            return ItemCellViewInfo(_ingredientCells[i], static_cast<int>(i));
        }
    }
    return ItemCellViewInfo::Empty;
}

bool TableStub::Taken(std::size_t index) const {
    return _reservations[index] > 0 || !_ingredientCells[index]->IsEmpty();
}

// Reservations are counted, so a cell reserved twice stays taken until it is released twice. An
// index of -1, which GetToolCell reports, becomes a huge number in the cast and makes at() throw.
void TableStub::ReserveCell(int index) {
    ++_reservations.at(static_cast<std::size_t>(index));
}

void TableStub::ReleaseCell(int index) {
    int& count = _reservations.at(static_cast<std::size_t>(index));
    // Stops at zero, so one release too many cannot cancel a later reservation.
    count = count > 0 ? count - 1 : 0;
}

// PlayField makes its log before TableStub, whose handlers raise further requests while one is
// still being handled. If the log subscribed later, such a nested request could be written ahead
// of the one that caused it.
RequestLog::RequestLog(Events::Ui::UiMessenger& messenger) {
    _subscriptions.push_back(messenger.Subscribe(this, &RequestLog::OnAdd));
    _subscriptions.push_back(messenger.Subscribe(this, &RequestLog::OnPut));
    _subscriptions.push_back(messenger.Subscribe(this, &RequestLog::OnAwait));
}

void RequestLog::OnAdd(const Events::Ui::AddIngredientToTableRequest& evnt) {
    lines.push_back("add " + (evnt.Ingredient != nullptr ? evnt.Ingredient->Id() : std::string("none")) +
                    " " + std::to_string(evnt.IngredientCellIndex));
}

void RequestLog::OnPut(const Events::Ui::PutIngredientToInventoryRequest& evnt) {
    lines.push_back("put " + (evnt.Ingredient != nullptr ? evnt.Ingredient->Id() : std::string("none")));
}

void RequestLog::OnAwait(const Events::Ui::TakeResultAwaitingStatusEvent& evnt) {
    lines.push_back(evnt.AwaitingInProgress ? "await on" : "await off");
}

namespace {

// The cell component points at the image and the transform of its own children, so the returned
// root must stay alive as long as the template is used. PlayField keeps it in freeCellTemplate.
std::unique_ptr<SceneObject> MakeFreeCellTemplate() {
    auto root = std::make_unique<SceneObject>("FreeCellTemplate", Platform::TransformKind::Rect);
    root->GetRectTransform()->SetSizeDelta(Vector2{170.0f, 170.0f});
    SceneObject& icon = root->AddChild("Icon", Platform::TransformKind::Rect);
    icon.GetRectTransform()->SetSizeDelta(Vector2{130.0f, 130.0f});
    auto& iconImage = icon.AddComponent<Platform::Image>();
    SceneObject& center = root->AddChild("Center", Platform::TransformKind::Rect);
    center.GetRectTransform()->SetSizeDelta(Vector2{0.0f, 0.0f});
    auto& cell = root->AddComponent<Code::Ui::FreeCellView>();
    cell.SetIcon(&iconImage);
    cell.SetCenter(&center.GetTransform());
    cell.SetDisableIfEmpty(true);
    return root;
}

}  // namespace

// The initialisers read catalog and one another, so they depend on the order in which the class
// declares these members: catalog, messenger and preferences before library, and library and
// cookingService before table.
PlayField::PlayField(const std::vector<std::string>& startIds)
    : library(levelMessenger, catalog->recipes, catalog->ingredients, catalog->settings, preferences, tasks),
      cookingService(catalog->recipes, catalog->ingredients),
      table(library, catalog->recipes, catalog->ingredients, cookingService, levelMessenger,
            catalog->settings, clock),
      inventory(std::make_unique<InventorySystem::Inventory>(catalog->ingredients, startIds)) {
    tableNode = &AddNode("Table", Rect{-540.0f, 100.0f, 1080.0f, 700.0f});
    tableNode->AddComponent<Platform::Image>();
    tableArea = &tableNode->AddComponent<CookingTableCatchArea>();
    for (int i = 0; i < CookingSystem::CookingTable::MAX_INGREDIENTS; ++i) {
        // The centres come out at x -390, -130, 130 and 390 for indices 0 to 3, evenly spread
        // about the middle of the table.
        tableCells.push_back(&MakeCell(*tableNode, "Cell" + std::to_string(i),
                                       Vector2{-390.0f + 260.0f * static_cast<float>(i), 450.0f}));
    }
    toolCell = &MakeCell(*tableNode, "ToolCell", Vector2{0.0f, 680.0f});
    resultCell = &MakeCell(*tableNode, "ResultCell", Vector2{0.0f, 220.0f});

    inventoryNode = &AddNode("Inventory", Rect{-540.0f, -900.0f, 1080.0f, 900.0f});
    inventoryNode->AddComponent<Platform::Image>();
    inventoryNode->AddComponent<InventoryCatchArea>();
    inventoryView = &inventoryNode->AddComponent<InventoryView>();
    SceneObject& tools = AddNode(*inventoryNode, "Tools", Rect{-540.0f, -200.0f, 1080.0f, 200.0f});
    for (int i = 0; i < 5; ++i) {
        toolCells.push_back(&MakeCell(tools, "Tool" + std::to_string(i),
                                      Vector2{-400.0f + 200.0f * static_cast<float>(i), -100.0f}));
    }
    SceneObject& list = AddNode(*inventoryNode, "List", Rect{-540.0f, -900.0f, 1080.0f, 700.0f});
    list.AddComponent<Platform::Image>();
    scroll = &list.AddComponent<Platform::ScrollRect>();
    SceneObject& grid = list.AddChild("Grid", Platform::TransformKind::Rect);
    Platform::RectTransform& gridRect = *grid.GetRectTransform();
    // Anchored across the top edge with its pivot there too, so the grid takes the list's full
    // width and grows downwards as the layout fits its height to the content.
    gridRect.SetAnchorMin(Vector2{0.0f, 1.0f});
    gridRect.SetAnchorMax(Vector2{1.0f, 1.0f});
    gridRect.SetPivot(Vector2{0.5f, 1.0f});
    gridRect.SetSizeDelta(Vector2{0.0f, 0.0f});
    auto& layout = grid.AddComponent<Platform::GridLayoutGroup>();
    layout.SetCellSize(Vector2{170.0f, 170.0f});
    layout.SetSpacing(Vector2{24.0f, 24.0f});
    layout.SetColumnCount(5);
    // Five columns take 5 * 170 + 4 * 24 = 946 units; the remaining 134 of the 1080 are split into
    // side paddings of 67.
    layout.SetPadding(Platform::RectOffset{67.0f, 67.0f, 20.0f, 20.0f});
    layout.SetFitHeightToContent(true);
    scroll->SetContent(&gridRect);
    cellTemplate = MakeCellTemplate("InventoryCell", true);
    inventoryView->SetIngredientsRoot(&grid.GetTransform());
    inventoryView->SetItemCellTemplate(cellTemplate->GetComponent<ItemCellView>());
    inventoryView->SetToolCells(toolCells);

    SceneObject& dynamicRoot = AddNode("Dynamic", Rect{-540.0f, -960.0f, 1080.0f, 1920.0f});
    freeCellTemplate = MakeFreeCellTemplate();
    freeCell = &Code::Ui::FreeCellView::CreateFreeCell(
        *freeCellTemplate->GetComponent<Code::Ui::FreeCellView>(), dynamicRoot.GetTransform());

    SceneObject& touch = AddNode("ResultTouch", Rect{-540.0f, -960.0f, 1080.0f, 1920.0f});
    touch.AddComponent<Platform::Image>();
    resultTouch = &touch.AddComponent<ResultTouchCatcher>();
    resultTouch->SetClickCatcher(resultCell);

    // Set up before the inventory view, the order that needs the inventory's marks to come first.
    tableStub = std::make_unique<TableStub>(table, uiMessenger, tableCells, *toolCell, *resultCell);

    using Contracts = Platform::DiContainer::Contracts;
    BindCellServices(container, catalog->settings);
    container.BindInstance(*inventory, Contracts::TypeOnly);
    container.BindInstance(uiMessenger, Contracts::TypeOnly);
    container.BindInstance(table, Contracts::TypeOnly);
    // The interface is named explicitly, since the type deduced from the argument would be
    // TableStub, while the views depend on ICookingTableView.
    container.BindInstance<ICookingTableView>(*tableStub, Contracts::TypeOnly);
    container.BindInstance<IObjectInjector>(injector, Contracts::TypeOnly);
    container.BindInstance(*freeCell, Contracts::TypeOnly);
    container.BindInstance(*inventoryView, Contracts::TypeOnly);
    // Two transforms are bound under the same type, told apart by who asks: these two classes get
    // the dynamic root and everyone else the canvas. The second condition is the exact negation of
    // the first, so each requester matches one binding only.
    auto dynamicRequester = [](std::type_index requester) {
        return requester == std::type_index(typeid(InventoryView)) ||
               requester == std::type_index(typeid(CookingTableCatchArea));
    };
    container.BindInstance(dynamicRoot.GetTransform(), Contracts::TypeOnly, dynamicRequester);
    container.BindInstance(
        canvasObject->GetTransform(), Contracts::TypeOnly,
        [dynamicRequester](std::type_index requester) { return !dynamicRequester(requester); });
    // Comes after all the bindings, because the components receive their dependencies here and a
    // later binding would not reach them.
    container.InjectGameObject(*canvasObject);

    tableStub->WatchCells(*freeCell, *cameraPositionService);
    for (ItemCellView* cell : tableCells) {
        tableLog.Watch(*cell);
    }
    tableLog.Watch(*toolCell);
    tableLog.Watch(*resultCell);
    Frame();
    Frame();
}

// The stage's scenes, tasks and tweens belong to the base class and would outlive the members
// declared here. Stopping them in the body, before the members are destroyed, keeps the views and
// running work from touching a container, table or inventory that is already gone.
PlayField::~PlayField() {
    tasks.End();
    tweens.KillAll();
    scenes.Shutdown();
}

ItemCellView& PlayField::InventoryCell(const std::string& id) const {
    ItemCellView* cell = inventoryView->GetIngredientCell(Item(id), false).Cell;
    // Throws with the id, so a test that asks for an item not on display fails with a clear
    // message instead of following a null pointer.
    if (cell == nullptr) {
        throw std::logic_error("no inventory cell shows " + id);
    }
    return *cell;
}

std::vector<std::string> PlayField::GridIds() const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < inventoryView->IngredientCellCount(); ++i) {
        const Settings::IIngredient* item = inventoryView->IngredientCellAt(i).Ingredient();
        ids.push_back(item != nullptr ? item->Id() : "");
    }
    return ids;
}

Vector2 PlayField::At(const ItemCellView& cell) const {
    const Vector3 position = cell.GetPosition();
    return Vector2{position.x, position.y};
}

// Goes through the messenger rather than straight to the table, so the request is logged and a
// refusal comes back as a put request: "add salt 1" is then followed by "put salt".
void PlayField::PutOnTable(const std::string& id, int index) {
    uiMessenger.RaiseEvent(Events::Ui::AddIngredientToTableRequest(Item(id), index));
}

}  // namespace Game::Ui::Testing
