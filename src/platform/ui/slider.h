#pragma once

#include <functional>

#include "platform/reactive/observer_list.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"

namespace Platform {

// A horizontal slider for a value from 0 to 1: press anywhere on its track (the object's rectangle,
// whose graphic takes the touches) and drag along it; the value follows the finger from the first
// touch. The fill image shows the value as its fill amount and the handle sits at it. With steps the
// value snaps to 1/steps. Listeners hear every change the player makes, not the ones set in code.
class Slider : public CopyableComponent<Slider>,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    Slider() = default;
    // A copy keeps the settings and the value, not the listeners.
    Slider(const Slider& other);

    float Value() const { return _value; }
    // Clamps to 0..1 (a value that is not a number counts as 0), snaps to the steps and shows it.
    void SetValue(float value);
    // 0 for a continuous value; otherwise the number of equal steps from 0 to 1.
    int Steps() const { return _steps; }
    void SetSteps(int steps);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Scene data: the image filled up to the value (optional) and the handle placed at it (optional).
    Image* Fill() const { return _fill.Get(); }
    void SetFill(Image* fill);
    RectTransform* Handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* handle);

    // Adds a listener of the player's changes for as long as the handle lives.
    [[nodiscard]] Subscription OnValueChanged(std::function<void(float)> listener);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

private:
    void MoveTo(const PointerEventData& eventData);
    float Snapped(float value) const;
    void Show();

    ObjectRef<Image> _fill;
    ObjectRef<RectTransform> _handle;
    float _value = 0.0f;
    int _steps = 0;
    bool _interactable = true;
    ObserverList<float> _listeners;
};

}  // namespace Platform
