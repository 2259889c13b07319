#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/pointer_event.h"
#include "platform/math/vector.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_raycaster.h"

namespace Platform {

class SceneManager;

// Turns pointer input into UI notifications. The input layer calls OnPointerDown/Move/Up with a pointer
// id (the mouse is MOUSE_POINTER_ID, touches use their finger ids) and a screen position in pixels,
// origin bottom-left, +Y up. For each gesture:
//   down   the first pointer-down handler up from the object under the pointer; then PointerPress is
//          that object (or the click handler under the pointer) and PointerDrag the drag handler under
//          the pointer, which gets an initialize-potential-drag at once;
//   move   past DragThreshold pixels from the press: begin-drag to PointerDrag, then drag on this and
//          every later move. If PointerDrag is then another object than PointerPress, the press ends
//          (the pressed object gets its pointer-up now, and no click follows);
//   up     pointer-up to PointerPress; a click to it if no drag began and the click handler under the
//          pointer is the pressed object; end-drag to PointerDrag if a drag began.
// Enter and exit go to the objects the pointer comes over and leaves (a touch leaves everything when it
// lifts). Handlers may change PointerPress and PointerDrag, and may forward a notification of the same
// kind to other objects with ExecuteEvents. Game thread only.
class EventSystem {
public:
    static constexpr std::int64_t MOUSE_POINTER_ID = -1;
    // Distance a press must move before it becomes a drag, at Screen::REFERENCE_DPI.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    explicit EventSystem(const SceneManager& scenes);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void OnPointerDown(std::int64_t pointerId, const Vector2& screenPosition);
    // A move with the pointer up only updates what it hovers.
    void OnPointerMove(std::int64_t pointerId, const Vector2& screenPosition);
    // An up for a pointer that is not down is ignored.
    void OnPointerUp(std::int64_t pointerId, const Vector2& screenPosition);
    // One step from the input service's pointer stream, routed to the three calls above.
    void OnPointerEvent(const PointerEvent& event);
    // A wheel or trackpad scroll at the pointer's position; goes to the first scroll handler up from the
    // object under it.
    void OnScroll(std::int64_t pointerId, const Vector2& screenPosition, const Vector2& delta);

    // Pixels a press must travel to become a drag: the default scaled by the screen's density unless
    // set explicitly.
    float DragThreshold() const;
    // Throws std::invalid_argument for a negative distance.
    void SetDragThreshold(float pixels);

    // Whether the pointer's last position lay over a UI graphic that takes raycasts.
    bool IsPointerOverUi(std::int64_t pointerId = MOUSE_POINTER_ID) const;
    // The record of a pointer the system has seen and not yet forgotten; nullptr otherwise.
    const PointerEventData* FindPointer(std::int64_t pointerId) const;
    // Pointers that are down now.
    std::size_t PressedPointerCount() const;
    // What lies under a screen point now.
    RaycastResult Raycast(const Vector2& screenPosition) { return _raycaster.Raycast(screenPosition); }

private:
    PointerEventData* Find(std::int64_t pointerId);
    PointerEventData& FindOrAdd(std::int64_t pointerId);
    void Forget(std::int64_t pointerId);
    // Moves the record to `position` and raycasts there; returns the object under it.
    SceneObject* Track(PointerEventData& data, const Vector2& position);
    void UpdateHover(PointerEventData& data, SceneObject* over);
    void BeginDragIfPastThreshold(PointerEventData& data);

    UiRaycaster _raycaster;
    std::optional<float> _dragThreshold;
    std::vector<std::unique_ptr<PointerEventData>> _pointers;
};

}  // namespace Platform
