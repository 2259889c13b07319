#pragma once

#include <functional>

#include "platform/math/color.h"
#include "platform/reactive/observer_list.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace Platform {

// An on/off switch: a tap on it (or on a child that handles no click) flips it. Its track graphic
// takes the on or off colour and its knob slides to the right end when on, the left end when off.
// Listeners hear every flip the player makes, not the ones set in code.
class ToggleSwitch : public CopyableComponent<ToggleSwitch>, public IPointerClickHandler {
public:
    ToggleSwitch() = default;
    // A copy keeps the settings and the state, not the listeners.
    ToggleSwitch(const ToggleSwitch& other);

    bool IsOn() const { return _isOn; }
    // Shows the state; tells no listener.
    void SetIsOn(bool on);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Scene data: the track (optional; by default the graphic on the same object), its two colours
    // and the knob (optional), anchored at its parent's left or right end.
    Graphic* Track() const { return _track.Get(); }
    void SetTrack(Graphic* track);
    RectTransform* Knob() const { return _knob.Get(); }
    void SetKnob(RectTransform* knob);
    void SetColors(const Color& on, const Color& off);
    const Color& OnColor() const { return _onColor; }
    const Color& OffColor() const { return _offColor; }

    // Adds a listener of the player's flips for as long as the handle lives.
    [[nodiscard]] Subscription OnValueChanged(std::function<void(bool)> listener);

    void OnPointerClick(PointerEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void Show();

    ObjectRef<Graphic> _track;
    ObjectRef<RectTransform> _knob;
    Color _onColor{0.91f, 0.455f, 0.231f, 1.0f};
    Color _offColor{0.8f, 0.74f, 0.68f, 1.0f};
    bool _isOn = false;
    bool _interactable = true;
    ObserverList<bool> _listeners;
};

}  // namespace Platform
