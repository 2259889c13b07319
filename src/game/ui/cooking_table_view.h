#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/cooking/cooking_table.h"
#include "game/events/ui_events.h"
#include "game/events/ui_messenger.h"
#include "game/settings/ingredient.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/i_cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/injection/lifecycle.h"
#include "platform/math/vector.h"
#include "platform/reactive/observable.h"
#include "platform/reactive/subscription.h"
#include "platform/reactive/unit.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Ui {

// The cooking table on screen: four ingredient cells, the tool cell, the result cell, the cook button,
// the progress bar and a description line. The cells follow the table model; the view turns the
// player's taps, drags and drops on them and the UI requests into calls on the model, shows a greyed
// preview of a combination the player already knows, and runs the cooking cycle: cook, the items fly
// into the result cell, the result is shown with its effect, and a click on it sends it to the
// inventory and clears the table.
class CookingTableView final : public Platform::CopyableComponent<CookingTableView>,
                               public Platform::IInjectable,
                               public ICookingTableView {
public:
    using ItemCellViewInfo = ItemCellView::ItemCellViewInfo;

    // Seconds of a table item's flight home and of the free cell's flight back to a drop's source.
    static constexpr float FLIGHT_TIME = 0.25f;
    // Seconds in which the cooked items fly into the result cell.
    static constexpr float COOKING_END_TIME = 0.85f;
    // Seconds of the taken result's flight to its inventory cell.
    static constexpr float RESULT_FLIGHT_TIME = 0.2f;
    // Added to the squared distance of an occupied cell, so that a drop prefers an empty one.
    static constexpr float OCCUPIED_CELL_PENALTY = 10000.0f;

    CookingTableView() = default;
    // A copy takes the scene data only: no collaborators, no subscriptions.
    CookingTableView(const CookingTableView& other);
    ~CookingTableView() override = default;

    // Writes the table's description line (item names, hints, feedback); the newest text wins.
    void ShowDescription(const std::string& description);

    // --- Scene data ---------------------------------------------------------------------------------

    ItemCellView* ToolCell() const { return _toolCell.Get(); }
    void SetToolCell(ItemCellView* cell) { _toolCell = cell; }
    // Cell i shows the table's ingredient cell i; there must be exactly CookingTable::MAX_INGREDIENTS.
    std::vector<ItemCellView*> IngredientCells() const;
    void SetIngredientCells(const std::vector<ItemCellView*>& cells);
    ItemCellView* ResultCell() const { return _resultCell.Get(); }
    void SetResultCell(ItemCellView* cell) { _resultCell = cell; }
    // Where result effects appear.
    Platform::Transform* FxPoint() const { return _fxPoint.Get(); }
    void SetFxPoint(Platform::Transform* point) { _fxPoint = point; }
    Platform::Button* CookButton() const { return _cookButton.Get(); }
    void SetCookButton(Platform::Button* button) { _cookButton = button; }
    // An image drawn filled to the cooking progress; its object is shown only while cooking.
    Platform::Image* CookingProgressBar() const { return _cookingProgressBar.Get(); }
    void SetCookingProgressBar(Platform::Image* bar) { _cookingProgressBar = bar; }
    Platform::Text* DescriptionText() const { return _descriptionText.Get(); }
    void SetDescriptionText(Platform::Text* text) { _descriptionText = text; }
    // Effect templates, one of which is copied for a real result and for the trash respectively.
    void SetSuccessFx(const std::vector<Platform::SceneObject*>& templates);
    void SetFailFx(const std::vector<Platform::SceneObject*>& templates);

    // --- Set-up -------------------------------------------------------------------------------------

    // Claims the cells, wires the cook button and follows the table model and the UI requests for as
    // long as the view lives; every value handler runs once now, so the table starts empty with the
    // cook button off. `recipes` is not used. Throws std::logic_error for missing scene data, a cell
    // count other than four, missing engine services (use InjectFrom) or a second call.
    void Construct(CookingSystem::CookingTable& cookingTable, const Settings::Recipes& recipes,
                   Events::Ui::UiMessenger& uiMessenger, CameraPositionService& cameraPositionService,
                   Code::Ui::FreeCellView& freeCellView, InventoryView& inventoryView,
                   const Settings::Ingredients& ingredients);
    // Takes the tween manager, the scene's task scope and the parent node for effects (the UI parent
    // node the container gives this view), then Construct with the container's objects.
    void InjectFrom(const Platform::DiContainer& container) override;

    // --- Lookups (ICookingTableView) ----------------------------------------------------------------

    // World position of the tool cell's centre.
    Platform::Vector3 ToolCellWorldPosition() const override;
    // The ingredient cell nearest to `position` in x and y; an occupied or reserved cell counts
    // OCCUPIED_CELL_PENALTY farther away, and ties go to the earlier cell.
    ItemCellViewInfo GetNearestCell(const Platform::Vector3& position) const override;
    // (tool cell, -1).
    ItemCellViewInfo GetToolCell() const override;
    // The first ingredient cell that shows this very ingredient object, or ItemCellViewInfo::Empty.
    ItemCellViewInfo GetIngredientCell(const Settings::IIngredient* ingredient) const override;
    // The first empty ingredient cell that is not reserved, or ItemCellViewInfo::Empty.
    ItemCellViewInfo GetEmptyCell() const override;
    // A tool always; an ingredient while some cell of the table model is empty and not reserved.
    bool CanReceiveIngredient(const Settings::IIngredient* ingredient) const override;
    void ReserveCell(int ingredientCellIndex) override;
    void ReleaseCell(int ingredientCellIndex) override;

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // Set-up and binding to the model.
    void RequireSceneData() const;
    void PrepareIngredientCells();
    void PrepareCells();
    void Subscriptions(Events::Ui::UiMessenger& uiMessenger);
    void OnReadyToCookChanged(bool ready);
    void RefreshIngredientsList();
    void OnIngredientReplaced(
        const Platform::CollectionReplaceEvent<const Settings::IIngredient*>& replaceEvent);
    void OnToolChanged(const Settings::IIngredient* tool);
    void OnCookingProgressChanged(float progress);
    void OnPutIngredientToInventoryRequest(const Events::Ui::PutIngredientToInventoryRequest& evnt);
    void OnAddIngredientToTableRequest(const Events::Ui::AddIngredientToTableRequest& evnt);

    // Gestures on the tool cell and the ingredient cells.
    void OnCellClick(ItemCellView& cell);
    void OnCellDragBegin(ItemCellView& cell);
    void OnCellDrag(ItemCellView& cell, const Platform::Vector2& screenPosition);
    void OnCellDragEnd(ItemCellView& cell, IItemCellDragCatcher* catcher);
    // Flies the free cell (showing `ingredient`) from `start` to the item's inventory cell, then shows
    // `cell` again and sends the item back to the inventory.
    void FlyHomeAndReturn(ItemCellView& cell, const Settings::IIngredient* ingredient,
                          const Platform::Vector3& start);

    // Drops on the table's cells.
    void OnIngredientCellDropCatch(int ingredientCellIndex, ItemCellView& targetCell,
                                   ItemCellView& sourceCell);
    void OnIngredientAdded(const Settings::IIngredient* ingredient, int ingredientCellIndex);
    void OnToolDropCatch(ItemCellView& targetCell, ItemCellView& sourceCell);
    void OnToolAdded(const Settings::IIngredient* ingredient);
    void OnResultDropCatch(ItemCellView& targetCell, ItemCellView& sourceCell);
    // Flies the drop's shown drag cell back to its source, then hides it and gives the source its
    // normal look again (and shows its images, with `showSource`).
    void FlyBackToSource(ItemCellView& sourceCell, bool showSource);
    void HideDragCellOf(const ItemCellView& sourceCell);

    // The cooking cycle.
    void SetProgressBarActivity(bool active);
    void SetResultTakeAwaiting(bool resultTakeAwaitingStatus);
    void Cook();
    void ShowCookingEnd();
    void MoveToResultCell(ItemCellView& cell, std::function<void()> onComplete);
    void OnGotCookingResult(const Settings::IIngredient* result);
    void ShowResultFx(bool success);
    void OnResultClick(ItemCellView& resultCell);
    Platform::Task TakeResult(Platform::ObjectRef<CookingTableView> self,
                              Platform::ObjectRef<ItemCellView> resultCell);
    void Clear();

    // Scene data.
    Platform::ObjectRef<ItemCellView> _toolCell;
    std::vector<Platform::ObjectRef<ItemCellView>> _ingredientCells;
    Platform::ObjectRef<ItemCellView> _resultCell;
    Platform::ObjectRef<Platform::Transform> _fxPoint;
    Platform::ObjectRef<Platform::Button> _cookButton;
    Platform::ObjectRef<Platform::Image> _cookingProgressBar;
    Platform::ObjectRef<Platform::Text> _descriptionText;
    std::vector<Platform::ObjectRef<Platform::SceneObject>> _successFx;
    std::vector<Platform::ObjectRef<Platform::SceneObject>> _failFx;

    // From Construct.
    CookingSystem::CookingTable* _cookingTable = nullptr;
    Events::Ui::UiMessenger* _uiMessenger = nullptr;
    CameraPositionService* _cameraPositionService = nullptr;
    Platform::ObjectRef<InventoryView> _inventoryView;
    const Settings::IIngredient* _trash = nullptr;
    Platform::ObjectRef<Code::Ui::FreeCellView> _freeCell;

    // Engine services (InjectFrom).
    Platform::TweenManager* _tweenManager = nullptr;
    Platform::TaskScope* _taskScope = nullptr;
    Platform::ObjectRef<Platform::Transform> _effectsRoot;

    // Reservations per ingredient cell, by items flying to it (ReserveCell).
    std::vector<int> _reservations;
    bool Taken(std::size_t ingredientCellIndex) const;

    // The taken result's flight to the inventory, while it lasts.
    Platform::ObjectRef<Platform::Tween> _resultFlight;

    std::vector<Platform::Subscription> _cellSubscriptions;
    Platform::Subscription _cookClickSubscription;
    Platform::Subscription _toolSubscription;
    Platform::Subscription _resultSubscription;
    Platform::Subscription _progressSubscription;
    Platform::Subscription _confirmationSubscription;
    Platform::Subscription _readySubscription;
    std::optional<Platform::Observable<Platform::Unit>> _ingredientsChanged;
    Platform::Subscription _ingredientsChangedSubscription;
    Platform::Subscription _ingredientReplacedSubscription;
    Tarnel::EventSystem::EventSubscription _putIngredientToInventorySubscription;
    Tarnel::EventSystem::EventSubscription _addIngredientToTableSubscription;
};

}  // namespace Game::Ui
