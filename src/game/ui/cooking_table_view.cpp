/*
 * Shows the cooking table's state and turns taps, drags and drops on its cells into requests.
 * Gestures raise messenger events, the handlers here apply those to the CookingTable, and its
 * change streams come back to refresh the cells, the buttons and the result preview. Cooking locks
 * the cells by making them ghostly, from Cook until TakeResult hands over the dish. Flights finish
 * later than the call that starts them, so their callbacks hold object refs. Set-up goes through
 * InjectFrom, which supplies the tween manager and task scope that Construct insists on.
 */
#include "game/ui/cooking_table_view.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "game/ui/item_caption.h"
#include "platform/core/awaiters.h"
#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/reactive/operators.h"
#include "platform/scene/clone_map.h"
#include "toolkit/extensions/list_extensions.h"

namespace Game::Ui {

using Events::Ui::AddIngredientToTableRequest;
using Events::Ui::PutIngredientToInventoryRequest;
using Events::Ui::TakeResultAwaitingStatusEvent;
using Settings::IIngredient;

namespace {

template <class T>
std::vector<Platform::ObjectRef<T>> ToRefs(const std::vector<T*>& objects) {
    std::vector<Platform::ObjectRef<T>> refs;
    refs.reserve(objects.size());
    for (T* object : objects) {
        refs.emplace_back(object);
    }
    return refs;
}

}  // namespace

// Copies the scene references alone. Everything left out, such as the collaborators, subscriptions
// and cell reservations, starts at its default, so a copy has to be injected itself. Its
// references still point at the source's parts until RemapReferences runs.
CookingTableView::CookingTableView(const CookingTableView& other)
    : CopyableComponent(other),
      IInjectable(other),
      ICookingTableView(other),
      _toolCell(other._toolCell),
      _ingredientCells(other._ingredientCells),
      _resultCell(other._resultCell),
      _fxPoint(other._fxPoint),
      _cookButton(other._cookButton),
      _cookingProgressBar(other._cookingProgressBar),
      _descriptionText(other._descriptionText),
      _cookButtonText(other._cookButtonText),
      _clearButton(other._clearButton),
      _toolCellGlow(other._toolCellGlow),
      _ingredientCellGlows(other._ingredientCellGlows),
      _successFx(other._successFx),
      _failFx(other._failFx) {}

std::vector<ItemCellView*> CookingTableView::IngredientCells() const {
    std::vector<ItemCellView*> cells;
    cells.reserve(_ingredientCells.size());
    for (const auto& cell : _ingredientCells) {
        cells.push_back(cell.Get());
    }
    return cells;
}

void CookingTableView::SetIngredientCells(const std::vector<ItemCellView*>& cells) {
    _ingredientCells = ToRefs(cells);
}

std::vector<Platform::SceneObject*> CookingTableView::IngredientCellGlows() const {
    std::vector<Platform::SceneObject*> glows;
    for (const auto& glow : _ingredientCellGlows) {
        glows.push_back(glow.Get());
    }
    return glows;
}

void CookingTableView::SetIngredientCellGlows(const std::vector<Platform::SceneObject*>& glows) {
    _ingredientCellGlows = ToRefs(glows);
}

void CookingTableView::SetSuccessFx(const std::vector<Platform::SceneObject*>& templates) {
    _successFx = ToRefs(templates);
}

void CookingTableView::SetFailFx(const std::vector<Platform::SceneObject*>& templates) {
    _failFx = ToRefs(templates);
}

// Every scene reference is remapped except the success and fail effects. Those are templates that
// ShowResultFx instantiates and does not alter, so copies of the view can share them.
void CookingTableView::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_toolCell);
    for (auto& cell : _ingredientCells) {
        map.Remap(cell);
    }
    map.Remap(_resultCell);
    map.Remap(_fxPoint);
    map.Remap(_cookButton);
    map.Remap(_cookingProgressBar);
    map.Remap(_descriptionText);
    map.Remap(_cookButtonText);
    map.Remap(_clearButton);
    map.Remap(_toolCellGlow);
    for (auto& glow : _ingredientCellGlows) {
        map.Remap(glow);
    }
}

// --- Set-up -----------------------------------------------------------------------------------------

void CookingTableView::InjectFrom(const Platform::DiContainer& container) {
    // Both are stored first because Construct refuses to run without them. The effects root is
    // optional; without it ShowResultFx falls back to the topmost parent of the view.
    _tweenManager = &container.Resolve<Platform::TweenManager>();
    _taskScope = &container.Resolve<Platform::TaskScope>();
    _effectsRoot = container.TryResolve<Platform::Transform>(std::type_index(typeid(CookingTableView)));
    Construct(container.Resolve<CookingSystem::CookingTable>(), container.Resolve<Settings::Recipes>(),
              container.Resolve<Events::Ui::UiMessenger>(), container.Resolve<CameraPositionService>(),
              container.Resolve<Code::Ui::FreeCellView>(), container.Resolve<InventoryView>(),
              container.Resolve<Settings::Ingredients>());
}

// The checks come first, and the table pointer, which serves as the set-up flag, is stored only
// after them, so a failed check leaves the view free to be set up again. Subscriptions runs last:
// its handlers use the cells, the messenger and the trash item set before it.
void CookingTableView::Construct(CookingSystem::CookingTable& cookingTable,
                                 const Settings::Recipes& /*recipes*/, Events::Ui::UiMessenger& uiMessenger,
                                 CameraPositionService& cameraPositionService,
                                 Code::Ui::FreeCellView& freeCellView, InventoryView& inventoryView,
                                 const Settings::Ingredients& ingredients) {
    if (_cookingTable != nullptr) {
        throw std::logic_error("CookingTableView: Construct was called twice; inject the view once");
    }
    if (_tweenManager == nullptr || _taskScope == nullptr) {
        throw std::logic_error(
            "CookingTableView: no tween manager or task scope; set the view up through InjectFrom");
    }
    RequireSceneData();
    _cookingTable = &cookingTable;
    _uiMessenger = &uiMessenger;
    _cameraPositionService = &cameraPositionService;
    _inventoryView = &inventoryView;
    _trash = ingredients.Trash();
    _freeCell = &freeCellView;
    PrepareIngredientCells();
    PrepareCells();
    Subscriptions(uiMessenger);
}

// Later code dereferences these parts without testing them, so a gap has to surface here with its
// key. Parts that may be absent, such as the clear button, are tested where they are used. The
// count checks also cover a view filled through its setters rather than from a scene file.
void CookingTableView::RequireSceneData() const {
    auto require = [](bool present, const char* key) {
        if (!present) {
            throw std::logic_error(std::string("CookingTableView: '") + key +
                                   "' is not set; give it in the table's scene data");
        }
    };
    require(static_cast<bool>(_toolCell), "toolCell");
    require(static_cast<bool>(_resultCell), "resultCell");
    require(static_cast<bool>(_fxPoint), "fxPoint");
    require(static_cast<bool>(_cookButton), "cookButton");
    require(static_cast<bool>(_cookingProgressBar), "cookingProgressBar");
    require(static_cast<bool>(_descriptionText), "descriptionText");
    if (_ingredientCells.size() != static_cast<std::size_t>(CookingSystem::CookingTable::MAX_INGREDIENTS)) {
        throw std::logic_error("CookingTableView: 'ingredientCells' holds " +
                               std::to_string(_ingredientCells.size()) + " cells; the table has " +
                               std::to_string(CookingSystem::CookingTable::MAX_INGREDIENTS));
    }
    for (const auto& cell : _ingredientCells) {
        require(static_cast<bool>(cell), "ingredientCells");
    }
    if (!_ingredientCellGlows.empty() && _ingredientCellGlows.size() != _ingredientCells.size()) {
        throw std::logic_error("CookingTableView: 'ingredientCellGlows' holds " +
                               std::to_string(_ingredientCellGlows.size()) +
                               " lights; give none or one per ingredient cell");
    }
}

// The drop event passes only the two cells, so each subscription captures the slot index that the
// add request will need. The other gestures go to handlers shared with the tool cell, which work
// from the cell passed in.
void CookingTableView::PrepareIngredientCells() {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        ItemCellView& cell = *_ingredientCells[i];
        const int index = static_cast<int>(i);
        cell.SetAreaType(ScreenAreaType::CookingTable);
        _cellSubscriptions.push_back(
            cell.OnDropCatch().Subscribe([this, index](ItemCellView& target, ItemCellView& source) {
                OnIngredientCellDropCatch(index, target, source);
            }));
        _cellSubscriptions.push_back(
            cell.OnCellClick().Subscribe([this](ItemCellView& c) { OnCellClick(c); }));
        _cellSubscriptions.push_back(
            cell.OnCellPress().Subscribe([this](ItemCellView& c) { ShowNameOf(c); }));
        _cellSubscriptions.push_back(
            cell.OnCellDragBegin().Subscribe([this](ItemCellView& c) { OnCellDragBegin(c); }));
        _cellSubscriptions.push_back(
            cell.OnCellDrag().Subscribe([this](ItemCellView& c, const Platform::Vector2& screenPosition) {
                OnCellDrag(c, screenPosition);
            }));
        _cellSubscriptions.push_back(cell.OnCellDragEnd().Subscribe(
            [this](ItemCellView& c, IItemCellDragCatcher* catcher) { OnCellDragEnd(c, catcher); }));
    }
}

void CookingTableView::PrepareCells() {
    ItemCellView& tool = *_toolCell;
    tool.SetAreaType(ScreenAreaType::CookingTable);
    _cellSubscriptions.push_back(tool.OnCellClick().Subscribe([this](ItemCellView& c) { OnCellClick(c); }));
    _cellSubscriptions.push_back(tool.OnCellPress().Subscribe([this](ItemCellView& c) { ShowNameOf(c); }));
    _cellSubscriptions.push_back(
        tool.OnCellDragBegin().Subscribe([this](ItemCellView& c) { OnCellDragBegin(c); }));
    _cellSubscriptions.push_back(tool.OnCellDrag().Subscribe(
        [this](ItemCellView& c, const Platform::Vector2& screenPosition) { OnCellDrag(c, screenPosition); }));
    _cellSubscriptions.push_back(tool.OnCellDragEnd().Subscribe(
        [this](ItemCellView& c, IItemCellDragCatcher* catcher) { OnCellDragEnd(c, catcher); }));
    _cellSubscriptions.push_back(tool.OnDropCatch().Subscribe(
        [this](ItemCellView& target, ItemCellView& source) { OnToolDropCatch(target, source); }));

    _cookClickSubscription = _cookButton->OnClick().AddListener([this] { Cook(); });
    if (_clearButton) {
        _clearClickSubscription = _clearButton->OnClick().AddListener([this] { SendEverythingHome(); });
    }

    // The result cell gets no drag handlers: a dish leaves by a tap, and whatever is dropped here
    // is sent back.
    ItemCellView& result = *_resultCell;
    result.SetAreaType(ScreenAreaType::CookingTable);
    _cellSubscriptions.push_back(result.OnDropCatch().Subscribe(
        [this](ItemCellView& target, ItemCellView& source) { OnResultDropCatch(target, source); }));
    _cellSubscriptions.push_back(
        result.OnCellClick().Subscribe([this](ItemCellView& c) { OnResultClick(c); }));
    _cellSubscriptions.push_back(result.OnCellPress().Subscribe([this](ItemCellView& c) { ShowNameOf(c); }));
    ShowDropTargets(nullptr);
}

void CookingTableView::Subscriptions(Events::Ui::UiMessenger& uiMessenger) {
    CookingSystem::CookingTable& table = *_cookingTable;
    _toolSubscription =
        table.CookingTool().Subscribe([this](const IIngredient* tool) { OnToolChanged(tool); });
    _resultSubscription =
        table.Result().Subscribe([this](const IIngredient* result) { OnGotCookingResult(result); });
    _progressSubscription =
        table.CookingProgress().Subscribe([this](float progress) { OnCookingProgressChanged(progress); });
    _confirmationSubscription = table.ConfirmationWaiting().Subscribe([this](bool waiting) {
        if (waiting) {
            ShowCookingEnd();
        }
    });
    _readySubscription = table.ReadyToCook().Subscribe([this](bool ready) { OnReadyToCookChanged(ready); });

    const auto& cells = table.Ingredients();
    // Adds, removals, resets and tool changes all lead to the same full refresh, so they are
    // merged into one signal. Replacements stay separate, because their handler also needs the old
    // item to send it home.
    _ingredientsChanged.emplace(Platform::Merge(Platform::AsUnit(cells.ObserveAdd()),
                                                Platform::AsUnit(cells.ObserveRemove()), cells.ObserveReset(),
                                                Platform::AsUnit(table.CookingTool())));
    _ingredientsChangedSubscription = _ingredientsChanged->Subscribe([this] { RefreshIngredientsList(); });
    _ingredientReplacedSubscription = cells.ObserveReplace().Subscribe(
        [this](const Platform::CollectionReplaceEvent<const IIngredient*>& replaceEvent) {
            OnIngredientReplaced(replaceEvent);
        });

    _putIngredientToInventorySubscription =
        uiMessenger.Subscribe(this, &CookingTableView::OnPutIngredientToInventoryRequest);
    _addIngredientToTableSubscription =
        uiMessenger.Subscribe(this, &CookingTableView::OnAddIngredientToTableRequest);
}

// While the table is not ready there is nothing to preview, so the result cell is emptied.
// RefreshIngredientsList relies on this: it returns early in that state and leaves the result cell
// alone.
void CookingTableView::OnReadyToCookChanged(bool ready) {
    _cookButton->SetInteractable(ready);
    RefreshButtons();
    if (!ready) {
        _resultCell->Clear();
    }
}

// Copies all slots instead of the changed one, so it works for each merged signal without knowing
// what happened. The loop stops at the shorter of table and view.
void CookingTableView::RefreshIngredientsList() {
    const auto& cells = _cookingTable->Ingredients();
    for (std::size_t i = 0; i < cells.Count() && i < _ingredientCells.size(); ++i) {
        _ingredientCells[i]->Assign(cells[i]);
    }
    RefreshButtons();
    if (!_cookingTable->ReadyToCook().Value()) {
        return;
    }
    // CheckCooking gives the known outcome or null. A known one is shown ghostly, which also makes
    // TakeResult ignore a tap on it, so a preview cannot be collected as a dish.
    if (const IIngredient* preview = _cookingTable->CheckCooking()) {
        _resultCell->SetGhostly(true);
        _resultCell->Assign(preview);
    } else {
        _resultCell->SetGhostly(false);
        _resultCell->MakeUnknown();
        // An empty result cell has its icon switched off, and the unknown icon would not show; the
        // player should see the "?" for every combination not known yet.
        if (Platform::Image* icon = _resultCell->Icon()) {
            icon->GetSceneObject().SetActive(true);
        }
        if (Platform::SceneObject* emptyIcon = _resultCell->EmptyIcon()) {
            emptyIcon->SetActive(false);
        }
    }
}

void CookingTableView::OnIngredientReplaced(
    const Platform::CollectionReplaceEvent<const IIngredient*>& replaceEvent) {
    RefreshIngredientsList();
    _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(replaceEvent.OldValue));
}

// The table already holds the new tool, but the cell still shows the old one, which is how the old
// one is found; assigning first would lose it. The caption comes last because handling the request
// for the old tool clears the description.
void CookingTableView::OnToolChanged(const IIngredient* tool) {
    if (const IIngredient* previous = _toolCell->Ingredient()) {
        _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(previous));
    }
    _toolCell->Assign(tool);
    ShowDescription(tool != nullptr ? ItemCaption(*tool) : std::string());
}

void CookingTableView::OnCookingProgressChanged(float progress) {
    _cookingProgressBar->SetFillAmount(progress);
}

void CookingTableView::ShowDescription(const std::string& description) {
    _descriptionText->SetText(description);
}

void CookingTableView::ShowNameOf(const ItemCellView& cell) {
    if (const IIngredient* item = cell.Ingredient()) {
        ShowDescription(ItemCaption(*item));
    }
}

// Null turns all lights off. A tool lights the tool cell alone, an ingredient the ingredient cells
// alone, and a ghostly cell stays dark since it takes no part in moves while a dish is cooking or
// waiting.
void CookingTableView::ShowDropTargets(const IIngredient* item) {
    const bool tool = item != nullptr && item->IsTool();
    const bool ingredient = item != nullptr && !item->IsTool();
    if (_toolCellGlow) {
        _toolCellGlow->SetActive(tool && !_toolCell->Ghostly());
    }
    for (std::size_t i = 0; i < _ingredientCellGlows.size(); ++i) {
        if (_ingredientCellGlows[i]) {
            _ingredientCellGlows[i]->SetActive(ingredient && !_ingredientCells[i]->Ghostly());
        }
    }
}

// The label names the first thing missing, ingredients before the tool. With a tool set and no
// ingredient it asks for an ingredient; with both it offers to cook.
void CookingTableView::RefreshButtons() {
    bool anyIngredient = false;
    for (const IIngredient* item : _cookingTable->Ingredients()) {
        anyIngredient = anyIngredient || item != nullptr;
    }
    const bool anyTool = _cookingTable->CookingTool().Value() != nullptr;
    if (_cookButtonText) {
        _cookButtonText->SetText(!anyIngredient ? ADD_INGREDIENT_TEXT : !anyTool ? ADD_TOOL_TEXT : COOK_TEXT);
    }
    if (_clearButton) {
        // While a dish cooks or waits to be taken the table's items are not the player's to move.
        _clearButton->SetInteractable((anyIngredient || anyTool) && !_toolCell->Ghostly());
    }
}

void CookingTableView::OnPutIngredientToInventoryRequest(const PutIngredientToInventoryRequest& evnt) {
    _cookingTable->TakeOffIngredient(evnt.Ingredient);
    ShowDescription(std::string());
}

void CookingTableView::OnAddIngredientToTableRequest(const AddIngredientToTableRequest& evnt) {
    if (_cookingTable->PutIngredient(evnt.Ingredient, evnt.IngredientCellIndex)) {
        ShowDescription(ItemCaption(*evnt.Ingredient));
    } else {
        _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(evnt.Ingredient));
    }
}

// --- Lookups ----------------------------------------------------------------------------------------

Platform::Vector3 CookingTableView::ToolCellWorldPosition() const {
    return _toolCell->GetPosition();
}

// Compares squared distances, which rank the same as real ones. With all depths at 0, an empty
// cell 3 across and 4 up scores 9 + 16 = 25, while a taken cell right under the drop scores
// OCCUPIED_CELL_PENALTY, so the empty one wins if the penalty is above 25. A taken cell is still
// returned when nothing scores better, and on a tie the lower index stays.
CookingTableView::ItemCellViewInfo CookingTableView::GetNearestCell(const Platform::Vector3& position) const {
    float best = std::numeric_limits<float>::max();
    ItemCellViewInfo nearest = ItemCellViewInfo::Empty;
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        ItemCellView* cell = _ingredientCells[i].Get();
        if (cell == nullptr) {
            continue;
        }
        const Platform::Vector3 c = cell->GetPosition();
        const float dx = c.x - position.x;
        const float dy = c.y - position.y;
        float distance = dx * dx + dy * dy + c.z * c.z;
        if (Taken(i)) {
            distance += OCCUPIED_CELL_PENALTY;
        }
        if (distance < best) {
            best = distance;
            nearest = ItemCellViewInfo(cell, static_cast<int>(i));
        }
    }
    return nearest;
}

CookingTableView::ItemCellViewInfo CookingTableView::GetToolCell() const {
    // The index -1 tells callers that this is not one of the ingredient cells and cannot be
    // reserved.
    return ItemCellViewInfo(_toolCell.Get(), -1);
}

CookingTableView::ItemCellViewInfo CookingTableView::GetIngredientCell(const IIngredient* ingredient) const {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        ItemCellView* cell = _ingredientCells[i].Get();
        if (cell != nullptr && ingredient != nullptr && cell->Ingredient() == ingredient) {
            return ItemCellViewInfo(cell, static_cast<int>(i));
        }
    }
    return ItemCellViewInfo::Empty;
}

// Picks the lowest free index. A cell held for a flying item counts as used, though it still looks
// empty.
CookingTableView::ItemCellViewInfo CookingTableView::GetEmptyCell() const {
    for (std::size_t i = 0; i < _ingredientCells.size(); ++i) {
        ItemCellView* cell = _ingredientCells[i].Get();
        if (cell != nullptr && !Taken(i)) {
            return ItemCellViewInfo(cell, static_cast<int>(i));
        }
    }
    return ItemCellViewInfo::Empty;
}

// A tool goes to its own cell, so only ingredients need a free slot. With four cells, three filled
// and one reserved, the next ingredient is refused although one cell still looks empty.
bool CookingTableView::CanReceiveIngredient(const IIngredient* ingredient) const {
    return _cookingTable->CanReceiveIngredient(ingredient) &&
           (ingredient->IsTool() || GetEmptyCell().Cell != nullptr);
}

// The reservation list is empty until the first ReserveCell, hence the size test. The cell itself
// is dereferenced, so callers pass an index whose cell exists.
bool CookingTableView::Taken(std::size_t ingredientCellIndex) const {
    const bool reserved =
        ingredientCellIndex < _reservations.size() && _reservations[ingredientCellIndex] > 0;
    return reserved || !_ingredientCells[ingredientCellIndex]->IsEmpty();
}

void CookingTableView::ReserveCell(int ingredientCellIndex) {
    if (ingredientCellIndex < 0 || ingredientCellIndex >= static_cast<int>(_ingredientCells.size())) {
        throw std::out_of_range("CookingTableView: no ingredient cell " +
                                std::to_string(ingredientCellIndex) + " to reserve; the table has " +
                                std::to_string(_ingredientCells.size()));
    }
    // The first call creates a zero count per cell; later ones keep the counts. Counting instead
    // of flagging lets two flights hold the same cell: two reservations make 2, and after one
    // release the cell is still taken.
    _reservations.resize(_ingredientCells.size(), 0);
    ++_reservations[static_cast<std::size_t>(ingredientCellIndex)];
}

// A release without a matching reservation is ignored, so a count cannot drop below zero. For -1
// the cast gives a huge index, and the sign test stops it from being used.
void CookingTableView::ReleaseCell(int ingredientCellIndex) {
    const auto index = static_cast<std::size_t>(ingredientCellIndex);
    if (ingredientCellIndex >= 0 && index < _reservations.size() && _reservations[index] > 0) {
        --_reservations[index];
    }
}

// --- Gestures on the tool cell and the ingredient cells -----------------------------------------------

void CookingTableView::OnCellClick(ItemCellView& cell) {
    // A tool keeps showing while it flies home: a second tap must not send it twice.
    if (cell.IsEmpty() || cell.Ghostly() || _freeCell->Carries(cell)) {
        return;
    }
    const IIngredient* ingredient = cell.Ingredient();
    if (!ingredient->IsTool()) {
        cell.SetVisible(false);
    }
    FlyHomeAndReturn(cell, ingredient, cell.GetPosition());
}

// A refused drag rents no drag cell, and OnCellDragEnd takes the absence of one as the sign that
// this cell was never hidden.
void CookingTableView::OnCellDragBegin(ItemCellView& cell) {
    if (cell.Ghostly() || cell.IsEmpty() || _freeCell->Carries(cell)) {
        return;
    }
    cell.SetVisible(false);
    _freeCell->RentForDrag(cell).Assign(cell.Ingredient());
}

void CookingTableView::OnCellDrag(ItemCellView& cell, const Platform::Vector2& screenPosition) {
    if (cell.Ghostly()) {
        return;
    }
    if (Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(cell)) {
        dragged->SetPosition(_cameraPositionService->ScreenTo3dPosition(screenPosition));
    }
}

void CookingTableView::OnCellDragEnd(ItemCellView& cell, IItemCellDragCatcher* catcher) {
    Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(cell);
    if (dragged == nullptr) {
        // The drag was refused at its start: the cell was never hidden.
        return;
    }
    // The drop point is read before the drag cell is switched off, since the flight home starts
    // from there.
    const Platform::Vector3 dropPoint = dragged->GetTransform().Position();
    dragged->SetActive(false);
    cell.SetVisible(true);
    if (cell.Ghostly()) {
        return;
    }
    // Only a drop on the inventory sends the item home from here; otherwise it has simply
    // reappeared in its cell.
    if (catcher == nullptr || cell.IsEmpty() || catcher->ScreenAreaType() != ScreenAreaType::Inventory) {
        return;
    }
    FlyHomeAndReturn(cell, cell.Ingredient(), dropPoint);
}

// Flies a copy to the item's inventory cell and raises the put request on landing, so the table
// counts the item as present until then. A tap starts the flight at the cell, a drag at the drop
// point.
void CookingTableView::FlyHomeAndReturn(ItemCellView& cell, const IIngredient* ingredient,
                                        const Platform::Vector3& start) {
    // The item is sent home as it was when the gesture ended: if the cell got another item during the
    // flight, that one stays on the table.
    Platform::ObjectRef<CookingTableView> self(this);
    Platform::ObjectRef<ItemCellView> cellRef(&cell);
    ItemCellView* home = _inventoryView ? _inventoryView->GetIngredientCell(ingredient, false).Cell : nullptr;
    if (home == nullptr) {
        Platform::Log::Warning("CookingTableView: " + ingredient->Id() +
                               " has no inventory cell to fly to; it goes back without a flight");
        // The tap handler may have hidden the cell, and no landing callback will show it in this
        // case.
        cell.SetVisible(true);
        _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(ingredient));
        return;
    }
    Code::Ui::FreeCellView& flight = _freeCell->RentForFlight(&cell);
    Platform::ObjectRef<Code::Ui::FreeCellView> flightRef(&flight);
    flight.Assign(ingredient);
    // The flying copy is hidden even if the view is gone. The cell is shown before the request, so
    // the slot is visible when the table's change empties it.
    flight.Move(start, home->GetPosition(), FLIGHT_TIME, [self, cellRef, flightRef, ingredient] {
        if (flightRef) {
            flightRef->SetActive(false);
        }
        if (!self) {
            return;
        }
        if (cellRef) {
            cellRef->SetVisible(true);
        }
        self->_uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(ingredient));
    });
}

// --- Drops on the table's cells ---------------------------------------------------------------------

void CookingTableView::HideDragCellOf(const ItemCellView& sourceCell) {
    if (Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(sourceCell)) {
        dragged->SetActive(false);
    }
}

// Unlike the open surface, a cell is an exact choice: the request carries this slot's index and is
// raised at once, with no flight or reservation. An item dropped on an occupied slot is not
// refused here; if the table swaps them, OnIngredientReplaced sends the old one home. A ghostly
// source only gets its drag cell hidden, and no request follows.
void CookingTableView::OnIngredientCellDropCatch(int ingredientCellIndex, ItemCellView& /*targetCell*/,
                                                 ItemCellView& sourceCell) {
    const IIngredient* item = sourceCell.Ingredient();
    if (item != nullptr && item->IsTool()) {
        RefuseDrop(sourceCell, TOOL_REFUSED_TEXT);
        return;
    }
    HideDragCellOf(sourceCell);
    if (!sourceCell.Ghostly()) {
        OnIngredientAdded(item, ingredientCellIndex);
    }
}

void CookingTableView::OnIngredientAdded(const IIngredient* ingredient, int ingredientCellIndex) {
    if (ingredient == nullptr || ingredient->IsTool()) {
        return;
    }
    _uiMessenger->RaiseEvent(AddIngredientToTableRequest(ingredient, ingredientCellIndex));
}

// Anything but a tool, including an empty source, is refused. For a tool the source cell's look is
// restored by hand, because no flight follows whose end would do it.
void CookingTableView::OnToolDropCatch(ItemCellView& /*targetCell*/, ItemCellView& sourceCell) {
    const IIngredient* item = sourceCell.Ingredient();
    if (item == nullptr || !item->IsTool()) {
        RefuseDrop(sourceCell, INGREDIENT_REFUSED_TEXT);
        return;
    }
    if (!sourceCell.Ghostly()) {
        sourceCell.SetSemighostly(false);
    }
    sourceCell.SetVisible(true);
    HideDragCellOf(sourceCell);
    OnToolAdded(item);
}

void CookingTableView::OnToolAdded(const IIngredient* ingredient) {
    if (ingredient == nullptr || !ingredient->IsTool()) {
        return;
    }
    _uiMessenger->RaiseEvent(AddIngredientToTableRequest(ingredient, 0));
    // Handling the request can clear the description, for instance when an earlier tool is sent
    // home, so the caption is written after it.
    ShowDescription(ItemCaption(*ingredient));
}

void CookingTableView::OnResultDropCatch(ItemCellView& /*targetCell*/, ItemCellView& sourceCell) {
    FlyBackToSource(sourceCell, false);
}

// Shakes the drag cell and flies it back. If that cell is missing or already hidden, the shake
// would not be seen; FlyBackToSource then makes the same test and restores the source at once,
// without a flight.
void CookingTableView::RefuseDrop(ItemCellView& sourceCell, const char* reason) {
    ShowDescription(reason);
    Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(sourceCell);
    if (dragged == nullptr || !dragged->GetSceneObject().ActiveSelf()) {
        FlyBackToSource(sourceCell, true);
        return;
    }
    Platform::ObjectRef<ItemCellView> source(&sourceCell);
    Platform::ObjectRef<Code::Ui::FreeCellView> flight(dragged);
    dragged->ShakeThenMove(sourceCell.GetPosition(), FLIGHT_TIME, [source, flight] {
        if (flight) {
            flight->SetActive(false);
        }
        if (source) {
            if (!source->Ghostly()) {
                source->SetSemighostly(false);
            }
            source->SetVisible(true);
        }
    });
}

void CookingTableView::FlyBackToSource(ItemCellView& sourceCell, bool showSource) {
    Platform::ObjectRef<ItemCellView> source(&sourceCell);
    auto end = [source, showSource] {
        if (!source) {
            return;
        }
        if (!source->Ghostly()) {
            source->SetSemighostly(false);
        }
        if (showSource) {
            source->SetVisible(true);
        }
    };
    Code::Ui::FreeCellView* dragged = _freeCell->DragCellOf(sourceCell);
    if (dragged == nullptr || !dragged->GetSceneObject().ActiveSelf()) {
        // A table item's drag cell was hidden when the drag ended: its flight back would not be seen.
        if (dragged != nullptr) {
            dragged->SetPosition(sourceCell.GetPosition());
        }
        end();
        return;
    }
    Platform::ObjectRef<Code::Ui::FreeCellView> flight(dragged);
    dragged->Move(dragged->GetPosition(), sourceCell.GetPosition(), FLIGHT_TIME, [flight, end] {
        if (flight) {
            flight->SetActive(false);
        }
        end();
    });
}

// --- The cooking cycle ------------------------------------------------------------------------------

void CookingTableView::SetProgressBarActivity(bool active) {
    _cookingProgressBar->GetSceneObject().SetActive(active);
}

// Called with true by Cook and again when the result arrives, and with false by TakeResult.
// Ghostly cells refuse taps and drags, so the flag locks the table. RefreshButtons comes last
// because it reads the lock from the tool cell.
void CookingTableView::SetResultTakeAwaiting(bool resultTakeAwaitingStatus) {
    for (const auto& cell : _ingredientCells) {
        cell->SetGhostly(resultTakeAwaitingStatus);
    }
    _toolCell->SetGhostly(resultTakeAwaitingStatus);
    _cookButton->SetInteractable(!resultTakeAwaitingStatus && _cookingTable->ReadyToCook().Value());
    if (resultTakeAwaitingStatus) {
        ShowDropTargets(nullptr);
    }
    RefreshButtons();
}

void CookingTableView::Cook() {
    // The button is only interactable while the table is ready and nothing cooks; a second click in
    // the same frame must not start a second cooking.
    if (!_cookButton->Interactable() || !_cookingTable->ReadyToCook().Value()) {
        return;
    }
    // The lock goes on before the coroutine starts, so a table change it makes right away already
    // finds the cells ghostly and the button off.
    SetProgressBarActivity(true);
    SetResultTakeAwaiting(true);
    ShowDescription(std::string());
    _taskScope->Start(_cookingTable->Cook());
}

void CookingTableView::ShowCookingEnd() {
    // Whichever cell moves first carries the confirmation. Items called back to the inventory during
    // the cooking leave their cells empty; with nothing left on the table the outcome is confirmed at
    // once rather than never.
    bool confirmationGiven = false;
    auto confirm = [self = Platform::ObjectRef<CookingTableView>(this)] {
        if (self) {
            self->_cookingTable->ConfirmCooking();
        }
    };
    // The ingredients are gathered first because the tool's callback depends on whether any of
    // them will move. With a tool and ingredients in cells 0 and 2, the tool flies without a
    // callback, cell 0 confirms on landing and cell 2 does not. A tool on its own confirms itself.
    std::vector<ItemCellView*> moving;
    for (const auto& cell : _ingredientCells) {
        if (!cell->IsEmpty()) {
            moving.push_back(cell.Get());
        }
    }
    if (!_toolCell->IsEmpty()) {
        MoveToResultCell(*_toolCell, moving.empty() ? std::function<void()>(confirm) : nullptr);
        confirmationGiven = moving.empty();
    }
    for (ItemCellView* cell : moving) {
        MoveToResultCell(*cell, confirmationGiven ? nullptr : std::function<void()>(confirm));
        confirmationGiven = true;
    }
    if (!confirmationGiven) {
        confirm();
    }
}

// Moves the cell itself, not a copy, so its place has to be restored afterwards. The local
// position is kept, which stays right even if the parent moves during the flight. Input is off
// until the cell is back.
void CookingTableView::MoveToResultCell(ItemCellView& cell, std::function<void()> onComplete) {
    cell.SetInteractable(false);
    Platform::Transform& transform = cell.GetTransform();
    const Platform::Vector3 start = transform.LocalPosition();
    Platform::ObjectRef<ItemCellView> cellRef(&cell);
    _tweenManager->Move(transform, _resultCell->GetPosition(), COOKING_END_TIME)
        .OnComplete([cellRef, start, onComplete = std::move(onComplete)] {
            if (cellRef) {
                // An item called back to the inventory during the flight leaves its empty slot on show:
                // nothing would show it again, since clearing the table changes nothing for that cell.
                if (!cellRef->IsEmpty()) {
                    cellRef->SetActive(false);
                }
                cellRef->SetInteractable(true);
                cellRef->GetTransform().SetLocalPosition(start);
            }
            // Confirmation comes after the cell is back in place, as it may change the table and
            // so refresh these cells.
            if (onComplete) {
                onComplete();
            }
        });
}

// A null result only ends the progress bar and empties the cell. A real one is shown solid, so
// that TakeResult accepts it, and the lock is applied again, which covers a result this view's
// Cook did not start. The trash item gets the fail effects, anything else the success ones.
void CookingTableView::OnGotCookingResult(const IIngredient* result) {
    SetProgressBarActivity(false);
    _resultCell->SetGhostly(false);
    _resultCell->Assign(result);
    if (result == nullptr) {
        return;
    }
    SetResultTakeAwaiting(true);
    _uiMessenger->RaiseEvent(TakeResultAwaitingStatusEvent(true));
    ShowDescription(ItemCaption(*result));
    ShowResultFx(!Settings::SameIngredient(result, _trash));
}

void CookingTableView::ShowResultFx(bool success) {
    const auto& effects = success ? _successFx : _failFx;
    Platform::ObjectRef<Platform::SceneObject> chosen =
        Tarnel::Extensions::ListExtensions::GetRandomElement(effects);
    if (!chosen) {
        Platform::Log::Warning(std::string("CookingTableView: no ") + (success ? "success" : "trash") +
                               " effect is set; the result is shown without one");
        return;
    }
    Platform::SceneObject* parent = _effectsRoot ? &_effectsRoot->GetSceneObject() : nullptr;
    if (parent == nullptr) {
        // Without a node for effects they go on the top of the view's canvas.
        parent = &GetSceneObject();
        while (parent->Parent() != nullptr) {
            parent = parent->Parent();
        }
    }
    Platform::SceneObject& effect = Platform::SceneObject::Instantiate(*chosen, *parent);
    // Placed after it has its parent, so the effect appears at the fx point wherever that parent
    // is.
    effect.GetTransform().SetPosition(_fxPoint->Position());
    effect.GetTransform().SetRotation(Platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void CookingTableView::OnResultClick(ItemCellView& resultCell) {
    // The result touch area forwards clicks past the cell's own raycast flag: a second click during the
    // flight must not start another one.
    if (_resultFlight && _resultFlight->IsActive()) {
        return;
    }
    _taskScope->Start(TakeResult(this, &resultCell));
}

// The refs are taken by value, so they live in the coroutine frame across the wait. Trash, and a
// dish without an inventory cell, skip the flight and go straight to the hand-over at the end. The
// item pointer is read before the flight and used after it.
Platform::Task CookingTableView::TakeResult(Platform::ObjectRef<CookingTableView> self,
                                            Platform::ObjectRef<ItemCellView> resultCell) {
    if (!resultCell || resultCell->Ghostly()) {
        co_return;
    }
    const IIngredient* result = resultCell->Ingredient();
    if (result == nullptr) {
        co_return;
    }
    if (!Settings::SameIngredient(result, _trash)) {
        ItemCellView* target =
            _inventoryView ? _inventoryView->GetIngredientCell(result, true).Cell : nullptr;
        if (target != nullptr) {
            resultCell->SetInteractable(false);
            Platform::Transform& transform = resultCell->GetTransform();
            const Platform::Vector3 start = transform.LocalPosition();
            Platform::Tween& flight =
                _tweenManager->Move(transform, target->GetPosition(), RESULT_FLIGHT_TIME);
            _resultFlight = &flight;
            co_await flight;
            // Members may be used after the wait only if the view still exists, so this test
            // precedes everything else.
            if (!self || !resultCell) {
                co_return;
            }
            resultCell->SetInteractable(true);
            resultCell->GetTransform().SetLocalPosition(start);
        } else {
            Platform::Log::Warning("CookingTableView: the inventory has no cell for " + result->Id() +
                                   "; the result goes there without a flight");
        }
    }
    // The lock is lifted before Clear, so the refreshes caused by clearing work out the buttons
    // from unlocked cells. Only then are the dish and any leftovers requested into the inventory.
    SetResultTakeAwaiting(false);
    _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(result));
    _uiMessenger->RaiseEvent(TakeResultAwaitingStatusEvent(false));
    Clear();
}

void CookingTableView::SendEverythingHome() {
    // The tool cell's ghostly state stands for the whole table's lock, as SetResultTakeAwaiting
    // sets it together with the ingredient cells.
    if (_toolCell->Ghostly()) {
        return;
    }
    // Each cell is treated as if tapped, so empty cells and items already in flight are skipped,
    // and an item with a flight leaves the table only when that flight lands.
    for (const auto& cell : _ingredientCells) {
        OnCellClick(*cell);
    }
    OnCellClick(*_toolCell);
}

void CookingTableView::Clear() {
    // Runs from the last cell to the first: for four cells 3, 2, 1, 0, and the test before the
    // decrement takes effect ends the loop at zero. If handling a request removes an entry from
    // the table's list, lower entries are not shifted.
    for (std::size_t i = _ingredientCells.size(); i-- > 0;) {
        if (const IIngredient* item = _ingredientCells[i]->Ingredient()) {
            _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(item));
        }
    }
    if (const IIngredient* tool = _toolCell->Ingredient()) {
        _uiMessenger->RaiseEvent(PutIngredientToInventoryRequest(tool));
    }
    // Comes after the requests, because they are built from the cells' items, which clearing the
    // table may empty.
    _cookingTable->Clear();
    ShowDescription(std::string());
}

}  // namespace Game::Ui
