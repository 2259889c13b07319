#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/raycast_result.h"

namespace Platform {

// The record of one pointer's gesture that every notification of it carries. The event system fills it;
// handlers read it and may redirect the rest of the gesture:
//   PointerPress  receives the release and the click of the press;
//   PointerDrag   receives the remaining drag notifications (begin, move, end).
// Both are chosen once the pointer-down notification is delivered (the object that handled it, or the
// click handler under the pointer; the drag handler under the pointer). A handler of begin-drag or drag
// may then overwrite them. Positions are screen pixels, origin bottom-left, +Y up.
class PointerEventData {
public:
    explicit PointerEventData(std::int64_t pointerId = 0) : _pointerId(pointerId) {}

    std::int64_t PointerId() const { return _pointerId; }

    // Where the pointer is now, how far it moved since the previous notification, and where it was
    // pressed.
    const Vector2& Position() const { return _position; }
    void SetPosition(const Vector2& position) { _position = position; }
    const Vector2& Delta() const { return _delta; }
    void SetDelta(const Vector2& delta) { _delta = delta; }
    const Vector2& PressPosition() const { return _pressPosition; }
    void SetPressPosition(const Vector2& position) { _pressPosition = position; }
    bool IsPointerMoving() const { return _delta.x != 0.0f || _delta.y != 0.0f; }
    // Wheel or trackpad movement of a scroll notification.
    const Vector2& ScrollDelta() const { return _scrollDelta; }
    void SetScrollDelta(const Vector2& delta) { _scrollDelta = delta; }

    // What is under the pointer at this notification, and what was under it at the press.
    const RaycastResult& PointerCurrentRaycast() const { return _currentRaycast; }
    void SetPointerCurrentRaycast(const RaycastResult& result) { _currentRaycast = result; }
    const RaycastResult& PointerPressRaycast() const { return _pressRaycast; }
    void SetPointerPressRaycast(const RaycastResult& result) { _pressRaycast = result; }
    // The object under the pointer now; nullptr when there is none.
    SceneObject* ObjectUnderPointer() const { return _currentRaycast.object.Get(); }

    // The object the pointer is over for enter/exit notifications.
    SceneObject* PointerEnter() const { return _pointerEnter.Get(); }
    void SetPointerEnter(SceneObject* object) { _pointerEnter = object; }
    SceneObject* PointerPress() const { return _pointerPress.Get(); }
    void SetPointerPress(SceneObject* object) { _pointerPress = object; }
    // The object under the pointer at the press, whether or not it handles anything.
    SceneObject* RawPointerPress() const { return _rawPointerPress.Get(); }
    void SetRawPointerPress(SceneObject* object) { _rawPointerPress = object; }
    SceneObject* PointerDrag() const { return _pointerDrag.Get(); }
    void SetPointerDrag(SceneObject* object) { _pointerDrag = object; }

    // A drag began in this gesture (begin-drag was delivered) and has not ended.
    bool Dragging() const { return _dragging; }
    void SetDragging(bool dragging) { _dragging = dragging; }
    // The release may still count as a click (no drag began).
    bool EligibleForClick() const { return _eligibleForClick; }
    void SetEligibleForClick(bool eligible) { _eligibleForClick = eligible; }
    // Begin-drag waits for the drag threshold; a potential-drag handler may switch that off.
    bool UseDragThreshold() const { return _useDragThreshold; }
    void SetUseDragThreshold(bool use) { _useDragThreshold = use; }
    // The pointer is down.
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed) { _pressed = pressed; }

private:
    std::int64_t _pointerId;
    Vector2 _position{0.0f};
    Vector2 _delta{0.0f};
    Vector2 _pressPosition{0.0f};
    Vector2 _scrollDelta{0.0f};
    RaycastResult _currentRaycast;
    RaycastResult _pressRaycast;
    ObjectRef<SceneObject> _pointerEnter;
    ObjectRef<SceneObject> _pointerPress;
    ObjectRef<SceneObject> _rawPointerPress;
    ObjectRef<SceneObject> _pointerDrag;
    bool _dragging = false;
    bool _eligibleForClick = false;
    bool _useDragThreshold = true;
    bool _pressed = false;
};

}  // namespace Platform
