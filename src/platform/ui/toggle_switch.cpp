/*
 * Keeps an on/off state and mirrors it in a track colour and a knob position. A click flips the
 * state through SetIsOn and then notifies the listeners, while calling SetIsOn from code only
 * updates the visuals. Setters that affect the look end in Show, which skips a track or knob that
 * is not there.
 */
#include "platform/ui/toggle_switch.h"

#include <stdexcept>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"

namespace Platform {

ToggleSwitch::ToggleSwitch(const ToggleSwitch& other)
    : CopyableComponent<ToggleSwitch>(other),
      _track(other._track),
      _knob(other._knob),
      _onColor(other._onColor),
      _offColor(other._offColor),
      _isOn(other._isOn),
      _interactable(other._interactable) {}

void ToggleSwitch::SetIsOn(bool on) {
    _isOn = on;
    Show();
}

void ToggleSwitch::SetTrack(Graphic* track) {
    _track = track;
    Show();
}

void ToggleSwitch::SetKnob(RectTransform* knob) {
    _knob = knob;
    Show();
}

void ToggleSwitch::SetColors(const Color& on, const Color& off) {
    _onColor = on;
    _offColor = off;
    Show();
}

Subscription ToggleSwitch::OnValueChanged(std::function<void(bool)> listener) {
    if (!listener) {
        throw std::invalid_argument(
            "ToggleSwitch::OnValueChanged: the listener is empty; pass a function to call");
    }
    return _listeners.Add(std::move(listener));
}

void ToggleSwitch::OnPointerClick(PointerEventData& /*eventData*/) {
    // Checked at each click, so disabling the switch or an enclosing group takes effect without
    // any change to the stored state.
    if (!_interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetSceneObject())) {
        return;
    }
    SetIsOn(!_isOn);
    _listeners.Notify(_isOn);
}

void ToggleSwitch::Awake() {
    // A track that was already set, for example from scene data, wins over the graphic on the same
    // object.
    if (!_track) {
        _track = GetComponent<Graphic>();
    }
    Show();
}

void ToggleSwitch::Show() {
    if (Graphic* track = _track.Get()) {
        track->SetColor(_isOn ? _onColor : _offColor);
    }
    if (RectTransform* knob = _knob.Get()) {
        // Anchors and pivot move together: at 1 the knob's right edge lines up with the parent's
        // right end, at 0 its left edge with the left end, so the knob stays inside when its
        // anchored offset is zero.
        const float end = _isOn ? 1.0f : 0.0f;
        knob->SetAnchorMin(Vector2{end, knob->AnchorMin().y});
        knob->SetAnchorMax(Vector2{end, knob->AnchorMax().y});
        knob->SetPivot(Vector2{end, knob->Pivot().y});
    }
}

void ToggleSwitch::RemapReferences(const CloneMap& map) {
    map.Remap(_track);
    map.Remap(_knob);
}

}  // namespace Platform
