/*
 * Turns pointer positions on a track into a value from 0 to 1 and shows it on the fill image and
 * the handle. Press, drag and release events go through MoveTo, which checks that the slider may
 * react and hands SetValue the pointer's place along the track. SetValue clamps, snaps, stores and
 * shows the value but tells no listener; MoveTo does that itself once the value has changed.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_event_data.h"

namespace Platform {

// _listeners is not in the list, so it starts empty. A new setting must be added here, or copies
// get its default.
Slider::Slider(const Slider& other)
    : CopyableComponent<Slider>(other),
      _fill(other._fill),
      _handle(other._handle),
      _value(other._value),
      _steps(other._steps),
      _interactable(other._interactable) {}

void Slider::SetValue(float value) {
    // NaN is replaced first because std::clamp would let it through: comparisons with it are
    // false.
    _value = Snapped(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
    Show();
}

void Slider::SetSteps(int steps) {
    if (steps < 0) {
        throw std::invalid_argument("Slider::SetSteps: " + std::to_string(steps) +
                                    " steps; give 0 for a continuous value or a positive count");
    }
    _steps = steps;
    // Snaps the current value to the new steps: 0.6 becomes 0.5 when going from 0 to 4 steps.
    SetValue(_value);
}

void Slider::SetFill(Image* fill) {
    _fill = fill;
    Show();
}

void Slider::SetHandle(RectTransform* handle) {
    _handle = handle;
    Show();
}

Subscription Slider::OnValueChanged(std::function<void(float)> listener) {
    if (!listener) {
        throw std::invalid_argument("Slider::OnValueChanged: the listener is empty; pass a function to call");
    }
    return _listeners.Add(std::move(listener));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    MoveTo(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The handle follows the finger from the first pixel.
    eventData.SetUseDragThreshold(false);
}

void Slider::OnBeginDrag(PointerEventData& eventData) {
    MoveTo(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    MoveTo(eventData);
}

void Slider::OnEndDrag(PointerEventData& eventData) {
    MoveTo(eventData);
}

void Slider::MoveTo(const PointerEventData& eventData) {
    if (!_interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetSceneObject())) {
        return;
    }
    const RectTransform* track = GetSceneObject().GetRectTransform();
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (track == nullptr || canvas == nullptr) {
        return;
    }
    const Rect screen = canvas->WorldToScreen(track->WorldRect());
    // Guards the division below; the negated test also stops a NaN width.
    if (!(screen.width > 0.0f)) {
        return;
    }
    const float previous = _value;
    // On a track from x 100 with width 200, a pointer at 150 gives 0.25; one at 350 gives 1.25,
    // which SetValue clamps to 1.
    SetValue((eventData.Position().x - screen.x) / screen.width);
    // Compared after snapping, so dragging within one step notifies nobody.
    if (_value != previous) {
        _listeners.Notify(_value);
    }
}

float Slider::Snapped(float value) const {
    if (_steps == 0) {
        return value;
    }
    // With 4 steps, 0.6 becomes 2.4, rounds to 2 and returns 0.5.
    return std::round(value * static_cast<float>(_steps)) / static_cast<float>(_steps);
}

void Slider::Show() {
    if (Image* fill = _fill.Get()) {
        fill->SetFillAmount(_value);
    }
    if (RectTransform* handle = _handle.Get()) {
        handle->SetAnchorMin(Vector2{_value, handle->AnchorMin().y});
        handle->SetAnchorMax(Vector2{_value, handle->AnchorMax().y});
    }
}

void Slider::RemapReferences(const CloneMap& map) {
    map.Remap(_fill);
    map.Remap(_handle);
}

}  // namespace Platform
