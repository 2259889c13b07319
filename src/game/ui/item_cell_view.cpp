/*
 * Turns pointer notifications on one cell into its events and keeps its icon, ghost look and
 * raycast flags in step with its state. InjectFrom comes first: Construct gathers the graphics,
 * builds the hold timer and the ghost material and empties the cell, and pointer handlers called
 * before that throw. OnPointerDown starts the hold time, OnBeginDrag uses it to choose between a
 * scroll and an item drag, and OnDrag and OnEndDrag follow that choice. _dragPointer ties a drag
 * to one finger, while the static _cellWithItemDrag is shared by all cells so that one item moves
 * at a time.
 */
#include "game/ui/item_cell_view.h"

#include <stdexcept>
#include <string>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/scroll_rect.h"

namespace Game::Ui {
namespace {

// Walks the tree depth first and skips an inactive child with its whole subtree. Graphics whose
// raycast flag is off are left out, so SetInteractable(true) does not later switch on purely
// decorative ones.
void CollectCellRaycastGraphics(const Platform::SceneObject& object,
                                std::vector<Platform::ObjectRef<Platform::Graphic>>& out) {
    for (Platform::Graphic* graphic : object.GetComponents<Platform::Graphic>()) {
        if (graphic->RaycastTarget()) {
            out.emplace_back(graphic);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const Platform::SceneObject& child = object.ChildAt(i);
        if (child.ActiveSelf()) {
            CollectCellRaycastGraphics(child, out);
        }
    }
}

}  // namespace

// ItemCellEvent cannot be copied, so bases and scene data are listed by hand and every other
// member takes its default. The copy has no timer, hence IsConstructed() is false and it needs its
// own injection. A new scene-data field must be added here too, or copies lose it.
ItemCellView::ItemCellView(const ItemCellView& other)
    : CopyableComponent(other),
      IInjectable(other),
      IItemCellDragCatcher(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      _icon(other._icon),
      _unknownIconSprite(other._unknownIconSprite),
      _emptyIcon(other._emptyIcon),
      _ghostlyIcon(other._ghostlyIcon),
      _center(other._center),
      _disableIfEmpty(other._disableIfEmpty),
      _passRaycast(other._passRaycast) {}

// Until this runs, a copy's references still name the source's objects, and changing the copy's
// icon would change the source's.
void ItemCellView::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_icon);
    map.Remap(_emptyIcon);
    map.Remap(_ghostlyIcon);
    map.Remap(_center);
}

void ItemCellView::InjectFrom(const Platform::DiContainer& container) {
    if (IsConstructed()) {
        throw std::logic_error("ItemCellView at '" + GetSceneObject().Path() +
                               "' was set up twice; inject each cell once");
    }
    // Stored before Construct, which checks the clock and binds the timer to it.
    _clock = &container.Resolve<Platform::Clock>();
    Construct(container.Resolve<CameraPositionService>(), container.Resolve<Settings::GameSettings>());
}

void ItemCellView::Construct(CameraPositionService& cameraPositionService,
                             const Settings::GameSettings& gameSettings) {
    // Both checks come before the timer is created, so a cell that fails here still counts as not
    // set up.
    if (!_icon) {
        throw std::logic_error("ItemCellView at '" + GetSceneObject().Path() +
                               "' has no icon image; set 'icon' in its scene data");
    }
    if (_clock == nullptr) {
        throw std::logic_error("ItemCellView at '" + GetSceneObject().Path() +
                               "' has no game clock; set it up through InjectFrom");
    }
    _animator = GetSceneObject().GetComponentInChildren<Platform::Animator>(true);
    _cameraPositionService = &cameraPositionService;
    // Must come before Assign(nullptr) below: that deactivates the icon object, and the collection
    // skips inactive children.
    _raycastTargets = CollectRaycastTargets();
    _innerImages = CollectImages();
    // The timer's presence is what IsConstructed() tests.
    _dragTimer.emplace(*_clock, gameSettings.TimeToCatchItemInScroll());
    CheckParentToPass();
    _ghostMaterial = GenerateGhostMaterial(_icon->DefaultMaterial());
    // Applies a ghostly state set before injection, now that the material exists.
    ShowGhostStatus(_ghostly, false);
    Assign(nullptr);
    SetInteractable(true);
}

std::vector<Platform::ObjectRef<Platform::Graphic>> ItemCellView::CollectRaycastTargets() const {
    // The cell's own activity does not count: a cell hidden while empty is set up like any other.
    std::vector<Platform::ObjectRef<Platform::Graphic>> targets;
    CollectCellRaycastGraphics(GetSceneObject(), targets);
    return targets;
}

std::vector<Platform::ObjectRef<Platform::Image>> ItemCellView::CollectImages() const {
    std::vector<Platform::ObjectRef<Platform::Image>> images;
    for (Platform::Image* image : GetSceneObject().GetComponentsInChildren<Platform::Image>(true)) {
        images.emplace_back(image);
    }
    return images;
}

// Runs only during set-up, so PassRaycast has to be set before injection for the scroll view to be
// found.
void ItemCellView::CheckParentToPass() {
    if (!_passRaycast) {
        return;
    }
    auto* scrollView = GetSceneObject().GetComponentInParent<Platform::ScrollRect>(true);
    _parentToSendEvents = scrollView != nullptr ? &scrollView->GetSceneObject() : nullptr;
}

std::unique_ptr<Platform::Material> ItemCellView::GenerateGhostMaterial(
    const Platform::Material& defaultMaterial) {
    auto material = std::make_unique<Platform::Material>(Platform::Material::GREYSCALE_SHADER);
    // Copying comes first so that it cannot overwrite the greyscale amount set next.
    material->CopyPropertiesFrom(defaultMaterial);
    material->SetFloat(ColorDecolorId, GHOST_EFFECT_AMOUNT);
    return material;
}

void ItemCellView::Assign(const Settings::IIngredient* ingredient) {
    GetSceneObject().SetActive(ingredient != nullptr || !_disableIfEmpty);
    const Settings::IIngredient* previous = _ingredient;
    _ingredient = ingredient;
    if (_icon) {
        _icon->SetSprite(ingredient != nullptr ? ingredient->Icon() : std::string());
        _icon->GetSceneObject().SetActive(ingredient != nullptr);
    }
    if (!_emptyIcon) {
        return;
    }
    _emptyIcon->SetActive(ingredient == nullptr);
    // Assigning the ingredient already shown does not replay the animation: from empty, A then A
    // triggers it once, while A, nullptr, A triggers it twice.
    if (ingredient != nullptr && ingredient != previous && _animator) {
        _animator->SetTrigger(APPEAR_ID);
    }
}

// The cell counts as empty afterwards, so presses and clicks raise nothing. Assigning the former
// ingredient again counts as new.
void ItemCellView::MakeUnknown() {
    _ingredient = nullptr;
    if (_icon) {
        _icon->SetSprite(_unknownIconSprite);
    }
}

void ItemCellView::Clear() {
    Assign(nullptr);
    _ghostly = false;
    ShowGhostStatus(false, false);
}

// Changes looks only, never _ghostly. (true, false) gives grey icon and overlay, (true, true)
// greys the icon and leaves the overlay alone, and (false, true) takes the grey off, again without
// touching the overlay.
void ItemCellView::ShowGhostStatus(bool ghostlyVisual, bool semighostly) {
    if (_icon) {
        _icon->SetMaterial(ghostlyVisual ? _ghostMaterial.get() : nullptr);
    }
    if (!semighostly && _ghostlyIcon) {
        _ghostlyIcon->SetActive(ghostlyVisual);
    }
}

void ItemCellView::SetGhostly(bool ghostly) {
    _ghostly = ghostly;
    ShowGhostStatus(ghostly, false);
}

void ItemCellView::SetSemighostly(bool semighostly) {
    // Both ghost looks share the icon's material, so clearing the semi-ghost look on a ghostly
    // cell would remove its grey while the overlay stayed.
    if (semighostly || !_ghostly) {
        ShowGhostStatus(semighostly, true);
    }
}

void ItemCellView::SetInteractable(bool interactable) {
    for (const auto& graphic : _raycastTargets) {
        if (graphic) {
            graphic->SetRaycastTarget(interactable);
        }
    }
}

void ItemCellView::SetVisible(bool visible) {
    for (const auto& image : _innerImages) {
        if (image) {
            image->SetEnabled(visible);
        }
    }
}

void ItemCellView::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

Platform::Vector3 ItemCellView::GetPosition() const {
    return _center ? _center->Position() : GetTransform().Position();
}

void ItemCellView::Catch(ItemCellView& cell, const Platform::Vector3& /*position*/) {
    // OnEndDrag calls Catch without asking CanCatch(), so the refusal has to happen here.
    if (_ghostly) {
        return;
    }
    _onDropCatch.Raise(*this, cell);
}

void ItemCellView::RequireConstructed(const char* notification) const {
    if (!IsConstructed()) {
        throw std::logic_error(std::string("ItemCellView at '") + GetSceneObject().Path() + "' received " +
                               notification + " before it was set up; inject the cell first");
    }
}

void ItemCellView::OnPointerDown(Platform::PointerEventData& eventData) {
    RequireConstructed("a pointer-down");
    if (_ingredient != nullptr) {
        _onCellPress.Raise(*this);
    }
    if (!_passRaycast) {
        return;
    }
    _dragTimer->Start();
    eventData.SetPointerPress(_parentToSendEvents.Get());
    Platform::ExecuteEvents::Execute<Platform::IPointerDownHandler>(_parentToSendEvents.Get(), eventData);
}

void ItemCellView::OnPointerUp(Platform::PointerEventData& eventData) {
    RequireConstructed("a pointer-up");
    // Raised for an empty cell too, and again after OnBeginDrag has raised it, so subscribers must
    // accept a release with no matching press.
    _onCellRelease.Raise(*this);
    if (!_passRaycast) {
        return;
    }
    _sendDragEventsToParent = false;
    Platform::ExecuteEvents::Execute<Platform::IPointerUpHandler>(_parentToSendEvents.Get(), eventData);
}

void ItemCellView::OnPointerClick(Platform::PointerEventData& /*eventData*/) {
    RequireConstructed("a click");
    if (_ingredient != nullptr) {
        _onCellClick.Raise(*this);
    }
}

void ItemCellView::OnBeginDrag(Platform::PointerEventData& eventData) {
    RequireConstructed("a begin-drag");
    _onCellRelease.Raise(*this);
    _dragTimer->RefreshTime();
    const bool elapsed = _dragTimer->TimeElapsed();
    // Can also be true for a cell outside a scroll view, which never starts its timer on a press;
    // OnDrag therefore tests _passRaycast as well.
    _sendDragEventsToParent = !elapsed;
    if (!elapsed && _passRaycast) {
        // Too quick for an item drag: the gesture scrolls the view.
        eventData.SetPointerDrag(_parentToSendEvents.Get());
        Platform::ExecuteEvents::Execute<Platform::IBeginDragHandler>(_parentToSendEvents.Get(), eventData);
        return;
    }
    // One item follows one finger: a second finger's drag, on this cell or another, is ignored to
    // its end. A ghostly or empty cell's drag moves no item but still ends and reaches its catcher.
    if ((_cellWithItemDrag != nullptr && _cellWithItemDrag != this) || _dragPointer.has_value()) {
        return;
    }
    _dragPointer = eventData.PointerId();
    if (_ghostly || IsEmpty()) {
        return;
    }
    // Claimed before the event, so a subscriber that hides the cell still gets its drag ended by
    // OnDisable.
    _cellWithItemDrag = this;
    _onCellDragBegin.Raise(*this);
}

bool ItemCellView::IsDragOf(const Platform::PointerEventData& eventData) const {
    // An empty _dragPointer equals no id, so this is false while no drag is recorded.
    return _dragPointer == eventData.PointerId();
}

void ItemCellView::EndItemDrag() {
    _dragPointer.reset();
    // Gives up the shared claim only if this cell holds it; another cell's drag goes on.
    if (_cellWithItemDrag == this) {
        _cellWithItemDrag = nullptr;
    }
}

ItemCellView::~ItemCellView() {
    // Without this the static pointer would outlive the cell and block item drags on the others.
    // No drag-end event is raised here.
    EndItemDrag();
}

void ItemCellView::OnDisable() {
    // A hidden cell hears no more of its finger: its drag ends here, as a drop over nothing.
    if (_dragPointer.has_value()) {
        // Cleared before the event, so a late OnEndDrag for the same finger does not report a
        // second end.
        EndItemDrag();
        _onCellDragEnd.Raise(*this, nullptr);
    }
}

void ItemCellView::OnDrag(Platform::PointerEventData& eventData) {
    RequireConstructed("a drag");
    if (_passRaycast && _sendDragEventsToParent) {
        SetInteractable(false);
        eventData.SetPointerDrag(_parentToSendEvents.Get());
        Platform::ExecuteEvents::Execute<Platform::IDragHandler>(_parentToSendEvents.Get(), eventData);
        return;
    }
    // A cell that turns ghostly or empty in mid-drag stops reporting moves, but OnEndDrag still
    // reports the end.
    if (_ghostly || IsEmpty() || !IsDragOf(eventData)) {
        return;
    }
    _onCellDrag.Raise(*this, eventData.Position());
}

void ItemCellView::OnEndDrag(Platform::PointerEventData& eventData) {
    RequireConstructed("an end-drag");
    if (!IsDragOf(eventData)) {
        // Not the drag that moves this cell's item (another finger's, or one refused at its start).
        SetInteractable(true);
        return;
    }
    // The drag is closed before subscribers and the catcher run: if they hide this cell, OnDisable
    // finds no drag and raises nothing more.
    EndItemDrag();
    IItemCellDragCatcher* catcher = nullptr;
    // With no object under the pointer, or no catcher on it or above it, the drag ends with
    // nullptr and nothing is caught.
    if (Platform::SceneObject* under = eventData.ObjectUnderPointer()) {
        catcher = under->GetComponentInParent<IItemCellDragCatcher>();
    }
    _onCellDragEnd.Raise(*this, catcher);
    if (catcher != nullptr) {
        catcher->Catch(*this, _cameraPositionService->ScreenTo3dPosition(eventData.Position()));
    }
    SetInteractable(true);
}

}  // namespace Game::Ui
