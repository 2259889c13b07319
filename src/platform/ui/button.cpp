/*
 * Keeps a button's selection state and shows it as a tint on the target graphic, and forwards
 * clicks to the listeners. The pointer handlers only record whether the pointer is inside and
 * down; CurrentSelectionState works out the state from those flags and IsInteractable on demand,
 * so no stored state can go stale. The setters and the enter, exit, down and up handlers finish
 * with ApplyTint, and LateUpdate repeats it each frame.
 */
#include "platform/ui/button.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_event_data.h"

namespace Platform {

Button::Button(const Button& other)
    : CopyableComponent<Button>(other),
      _targetGraphic(other._targetGraphic),
      _colors(other._colors),
      _interactable(other._interactable) {}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetSceneObject());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Back to white first: later ApplyTint calls reach only the new graphic, so the old one would
    // keep its last tint.
    if (Graphic* previous = _targetGraphic.Get()) {
        previous->SetStateTint(Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    _targetGraphic = graphic;
    ApplyTint();
}

void Button::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyTint();
}

SelectionState Button::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Held but dragged off the button shows Normal; moving back in shows Pressed again.
    if (_pointerDown && _pointerInside) {
        return SelectionState::Pressed;
    }
    return _pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Button::OnPointerEnter(PointerEventData& /*eventData*/) {
    _pointerInside = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData& /*eventData*/) {
    _pointerInside = false;
    ApplyTint();
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        _pointerDown = true;
    }
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
    _pointerDown = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    // Tested again here because the button may have been disabled between the press and the
    // release.
    if (IsInteractable()) {
        _onClick.Invoke();
    }
}

void Button::RemapReferences(const CloneMap& map) {
    map.Remap(_targetGraphic);
}

void Button::Awake() {
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
    ApplyTint();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Forgotten here so that a button re-enabled later does not come back hovered or pressed from
    // an old gesture.
    _pointerInside = false;
    _pointerDown = false;
    ApplyTint();
}

void Button::LateUpdate(float /*deltaTime*/) {
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            graphic->SetStateTint(_colors.normal);
            break;
        case SelectionState::Highlighted:
            graphic->SetStateTint(_colors.highlighted);
            break;
        case SelectionState::Pressed:
            graphic->SetStateTint(_colors.pressed);
            break;
        case SelectionState::Disabled:
            graphic->SetStateTint(_colors.disabled);
            break;
    }
}

}  // namespace Platform
