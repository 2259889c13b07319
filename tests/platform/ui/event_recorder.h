/*
 * Turns pointer notifications into journal lines, so a test can compare a whole gesture with a
 * list of strings. Each handler writes its line before it calls a hook, so anything the hook sets
 * off appears after the notification that caused it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/pointer_event_data.h"

namespace Platform::Testing {

// Handles every pointer notification by writing "<event> <object name>" to a journal; a hook may act
// from inside a notification.
class EventRecorder : public CopyableComponent<EventRecorder>,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IScrollHandler {
public:
    // The journal is not owned and has to outlive the notifications. With none given, the hooks
    // and droppedOn still work and nothing is written.
    explicit EventRecorder(std::vector<std::string>* journal = nullptr) : _journal(journal) {}

    // Hooks are optional: an empty std::function is tested before the call, since calling one
    // throws. They get the live event data and may change it.
    std::function<void(PointerEventData&)> onDown;
    std::function<void(PointerEventData&)> onBeginDrag;
    std::function<void(PointerEventData&)> onEndDrag;
    // Object under the pointer at the last end-drag.
    SceneObject* droppedOn = nullptr;

    void OnPointerEnter(PointerEventData&) override { Record("enter"); }
    void OnPointerExit(PointerEventData&) override { Record("exit"); }
    void OnPointerDown(PointerEventData& data) override {
        Record("down");
        if (onDown) {
            onDown(data);
        }
    }
    void OnPointerUp(PointerEventData&) override { Record("up"); }
    void OnPointerClick(PointerEventData&) override { Record("click"); }
    void OnBeginDrag(PointerEventData& data) override {
        Record("begin");
        if (onBeginDrag) {
            onBeginDrag(data);
        }
    }
    void OnDrag(PointerEventData&) override { Record("drag"); }
    void OnEndDrag(PointerEventData& data) override {
        Record("end");
        // Stored before the hook runs, so the hook can already read it. It is null when the
        // release hits nothing.
        droppedOn = data.ObjectUnderPointer();
        if (onEndDrag) {
            onEndDrag(data);
        }
    }
    void OnScroll(PointerEventData&) override { Record("scroll"); }

private:
    void Record(const std::string& event) {
        if (_journal != nullptr) {
            _journal->push_back(event + " " + GetSceneObject().Name());
        }
    }

    std::vector<std::string>* _journal;
};

}  // namespace Platform::Testing
