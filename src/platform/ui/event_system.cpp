/*
 * Turns pointer downs, moves, ups and scrolls into handler calls on UI objects, keeping one record
 * per pointer id. Track stores the position and the raycast result, UpdateHover sends exits and
 * enters, and then the press, drag or click logic works on the same record. A down chooses the
 * press and drag targets, a move past the threshold starts a drag and rules out the click, and an
 * up delivers the final notifications before clearing the gesture. The mouse record outlives its
 * gestures to keep the hover, while a touch's record is dropped once it is no longer pressed.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/scene/scene_manager.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/screen.h"

namespace Platform {
namespace {

// The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of it.
SceneObject* CommonAncestor(SceneObject* a, SceneObject* b) {
    for (SceneObject* left = a; left != nullptr; left = left->Parent()) {
        for (SceneObject* right = b; right != nullptr; right = right->Parent()) {
            if (left == right) {
                return left;
            }
        }
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(const SceneManager& scenes) : _raycaster(scenes) {
    _pointers.reserve(4);
}

float EventSystem::DragThreshold() const {
    // A threshold that was set is used as raw pixels; only the default grows with the screen's
    // density, doubling at twice REFERENCE_DPI.
    if (_dragThreshold.has_value()) {
        return *_dragThreshold;
    }
    return DEFAULT_DRAG_THRESHOLD * Screen::Dpi() / Screen::REFERENCE_DPI;
}

void EventSystem::SetDragThreshold(float pixels) {
    // The negated test also refuses NaN.
    if (!(pixels >= 0.0f)) {
        throw std::invalid_argument("EventSystem::SetDragThreshold: " + std::to_string(pixels) +
                                    " is not a distance; give 0 or more pixels");
    }
    _dragThreshold = pixels;
}

PointerEventData* EventSystem::Find(std::int64_t pointerId) {
    for (auto& pointer : _pointers) {
        if (pointer->PointerId() == pointerId) {
            return pointer.get();
        }
    }
    return nullptr;
}

const PointerEventData* EventSystem::FindPointer(std::int64_t pointerId) const {
    for (const auto& pointer : _pointers) {
        if (pointer->PointerId() == pointerId) {
            return pointer.get();
        }
    }
    return nullptr;
}

PointerEventData& EventSystem::FindOrAdd(std::int64_t pointerId) {
    if (PointerEventData* found = Find(pointerId)) {
        return *found;
    }
    // Each record is held through a pointer, so references to it stay valid when the vector grows
    // for another finger.
    _pointers.push_back(std::make_unique<PointerEventData>(pointerId));
    return *_pointers.back();
}

void EventSystem::Forget(std::int64_t pointerId) {
    auto found = std::find_if(_pointers.begin(), _pointers.end(),
                              [pointerId](const auto& pointer) { return pointer->PointerId() == pointerId; });
    // A pressed pointer is kept, since its record holds the targets that the release still needs.
    // Callers must clear the pressed flag first.
    if (found != _pointers.end() && !(*found)->IsPressed()) {
        _pointers.erase(found);
    }
}

bool EventSystem::IsPointerOverUi(std::int64_t pointerId) const {
    const PointerEventData* pointer = FindPointer(pointerId);
    // Answers from the raycast of the pointer's last event; no new one is made, so a scene that
    // changed since then is not noticed.
    return pointer != nullptr && pointer->PointerCurrentRaycast().IsValid();
}

std::size_t EventSystem::PressedPointerCount() const {
    return static_cast<std::size_t>(std::count_if(_pointers.begin(), _pointers.end(),
                                                  [](const auto& pointer) { return pointer->IsPressed(); }));
}

SceneObject* EventSystem::Track(PointerEventData& data, const Vector2& position) {
    // The delta needs the old position, so it must be taken before SetPosition.
    data.SetDelta(position - data.Position());
    data.SetPosition(position);
    data.SetPointerCurrentRaycast(_raycaster.Raycast(position));
    return data.ObjectUnderPointer();
}

void EventSystem::UpdateHover(PointerEventData& data, SceneObject* over) {
    SceneObject* previous = data.PointerEnter();
    if (previous == over) {
        return;
    }
    // Objects that contain both the old and the new target keep their hover. Moving from C in
    // A/B/C to D in A/D exits C and B and enters D, while A hears nothing. With no common
    // ancestor, or with null on one side, the walks run up to the root.
    SceneObject* common = CommonAncestor(previous, over);
    // Stored before the handlers run, so they already see the new object in the event data.
    data.SetPointerEnter(over);
    for (SceneObject* object = previous; object != nullptr && object != common; object = object->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(object, data);
    }
    for (SceneObject* object = over; object != nullptr && object != common; object = object->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(object, data);
    }
}

void EventSystem::OnPointerDown(std::int64_t pointerId, const Vector2& screenPosition) {
    PointerEventData& data = FindOrAdd(pointerId);
    if (data.IsPressed()) {
        // A second down without an up (a lost event): finish the old gesture first.
        OnPointerUp(pointerId, data.Position());
    }
    // Looked up again because finishing the old gesture erases a touch's record, which would leave
    // `data` dangling.
    PointerEventData& pointer = FindOrAdd(pointerId);
    SceneObject* over = Track(pointer, screenPosition);
    // Track measured the jump from wherever the pointer was last seen, which is not movement of
    // this gesture.
    pointer.SetDelta(Vector2{0.0f});
    pointer.SetPressPosition(screenPosition);
    pointer.SetPointerPressRaycast(pointer.PointerCurrentRaycast());
    pointer.SetScrollDelta(Vector2{0.0f});
    UpdateHover(pointer, over);

    pointer.SetPressed(true);
    pointer.SetEligibleForClick(true);
    pointer.SetDragging(false);
    pointer.SetUseDragThreshold(true);
    pointer.SetPointerPress(nullptr);
    pointer.SetPointerDrag(nullptr);
    pointer.SetRawPointerPress(over);

    SceneObject* downHandler = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, pointer);
    // The press belongs to whoever handled the down; a handler's own choice of press target during the
    // down is not kept, so the release and the click come back to the object the player touched.
    pointer.SetPointerPress(
        downHandler != nullptr ? downHandler : ExecuteEvents::GetEventHandler<IPointerClickHandler>(over));
    SceneObject* dragHandler = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    pointer.SetPointerDrag(dragHandler);
    if (dragHandler != nullptr) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(dragHandler, pointer);
    }
}

void EventSystem::BeginDragIfPastThreshold(PointerEventData& data) {
    if (data.Dragging() || data.PointerDrag() == nullptr) {
        return;
    }
    Vector2 moved = data.Position() - data.PressPosition();
    float threshold = data.UseDragThreshold() ? DragThreshold() : 0.0f;
    // Squared lengths avoid a root: a threshold of 10 and a move of (6, 8) compare 100 with 100,
    // which counts as past. With the threshold switched off, the pointer must really be moving, as
    // a comparison with 0 would hold even for one at rest.
    bool past = data.UseDragThreshold() ? moved.x * moved.x + moved.y * moved.y >= threshold * threshold
                                        : data.IsPointerMoving();
    if (!past) {
        return;
    }
    ExecuteEvents::Execute<IBeginDragHandler>(data.PointerDrag(), data);
    data.SetEligibleForClick(false);
    // A begin-drag handler may hand the gesture to another object, or drop it by clearing PointerDrag.
    data.SetDragging(data.PointerDrag() != nullptr);
    SceneObject* pressed = data.PointerPress();
    // The press target loses the gesture when something else takes the drag, so a button inside a
    // scrolling area is released at once. Clearing PointerPress keeps it from getting a second up
    // at the end.
    if (pressed != nullptr && pressed != data.PointerDrag()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data);
        data.SetPointerPress(nullptr);
    }
}

void EventSystem::OnPointerMove(std::int64_t pointerId, const Vector2& screenPosition) {
    PointerEventData& data = FindOrAdd(pointerId);
    SceneObject* over = Track(data, screenPosition);
    UpdateHover(data, over);
    if (!data.IsPressed()) {
        if (pointerId != MOUSE_POINTER_ID) {
            // A touch that moves without being down was never pressed here; keep no record of it.
            UpdateHover(data, nullptr);
            Forget(pointerId);
        }
        return;
    }
    BeginDragIfPastThreshold(data);
    if (data.Dragging() && data.PointerDrag() != nullptr) {
        ExecuteEvents::Execute<IDragHandler>(data.PointerDrag(), data);
    }
}

void EventSystem::OnPointerUp(std::int64_t pointerId, const Vector2& screenPosition) {
    PointerEventData* found = Find(pointerId);
    // An up without a recorded press, such as a repeated one, is ignored and creates no record.
    if (found == nullptr || !found->IsPressed()) {
        return;
    }
    PointerEventData& data = *found;
    SceneObject* over = Track(data, screenPosition);
    UpdateHover(data, over);

    SceneObject* pressed = data.PointerPress();
    // The order is up, click, end drag. The press and drag fields are still set while these
    // handlers run, and are reset only afterwards.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data);
    SceneObject* clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.ObjectUnderPointer());
    // The click needs the same object at both ends of the gesture and no drag in between. An
    // object that took the down but is not the click handler found under the release gets only the
    // up.
    if (pressed != nullptr && pressed == clickHandler && data.EligibleForClick()) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data);
    }
    if (data.Dragging()) {
        ExecuteEvents::Execute<IEndDragHandler>(data.PointerDrag(), data);
    }

    // Must come before Forget below, which keeps pressed records.
    data.SetPressed(false);
    data.SetDragging(false);
    data.SetEligibleForClick(false);
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
    data.SetPointerDrag(nullptr);
    if (pointerId != MOUSE_POINTER_ID) {
        // A lifted touch hovers over nothing, so the objects it was over get their exit before the
        // record goes.
        UpdateHover(data, nullptr);
        Forget(pointerId);
    }
}

void EventSystem::OnPointerEvent(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            OnPointerDown(event.pointerId, event.position);
            break;
        case PointerPhase::Move:
            OnPointerMove(event.pointerId, event.position);
            break;
        case PointerPhase::Up:
            OnPointerUp(event.pointerId, event.position);
            break;
    }
}

void EventSystem::OnScroll(std::int64_t pointerId, const Vector2& screenPosition, const Vector2& delta) {
    PointerEventData& data = FindOrAdd(pointerId);
    SceneObject* over = Track(data, screenPosition);
    UpdateHover(data, over);
    data.SetScrollDelta(delta);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, data);
    // Cleared so that later notifications from this pointer do not carry an old scroll amount.
    data.SetScrollDelta(Vector2{0.0f});
    // A touch in the middle of a press keeps its record and hover; otherwise the scroll leaves no
    // trace of it.
    if (pointerId != MOUSE_POINTER_ID && !data.IsPressed()) {
        UpdateHover(data, nullptr);
        Forget(pointerId);
    }
}

}  // namespace Platform
