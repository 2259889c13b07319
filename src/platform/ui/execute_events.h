#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/pointer_event_data.h"

// Delivering notifications of one kind to scene objects. `Handler` is one of the interfaces of
// event_handlers.h; only components that are active and enabled receive anything.
//   ExecuteEvents::Execute<IBeginDragHandler>(scrollView, eventData);   forward a begin-drag
namespace Platform::ExecuteEvents {

// Whether `object` has an active, enabled component implementing Handler.
template <class Handler>
bool CanHandle(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component) != nullptr) {
            return true;
        }
    }
    return false;
}

// Delivers the notification to every such component on `target` (not its parents), in component order.
// Returns whether any received it; a nullptr target receives nothing.
template <class Handler>
bool Execute(SceneObject* target, PointerEventData& eventData) {
    if (target == nullptr) {
        return false;
    }
    bool delivered = false;
    // Re-reads the count: a handler may add components, which join at the end.
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& component = target->ComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(&component)) {
            Handler::Dispatch(*handler, eventData);
            delivered = true;
        }
    }
    return delivered;
}

// The first object from `start` up through its ancestors that handles the notification; nullptr if none.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* object = start; object != nullptr; object = object->Parent()) {
        if (CanHandle<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

// Delivers the notification to the first object up from `start` that handles it; returns that object.
template <class Handler>
SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& eventData) {
    SceneObject* handler = GetEventHandler<Handler>(start);
    Execute<Handler>(handler, eventData);
    return handler;
}

}  // namespace Platform::ExecuteEvents
