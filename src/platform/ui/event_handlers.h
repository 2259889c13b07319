#pragma once

namespace Platform {

class PointerEventData;

// The notifications of the UI event system. A component takes part by implementing the interfaces of
// the notifications it handles; the event system looks for them on the objects of the tree. Each
// interface has a Dispatch that ExecuteEvents uses to call it generically.

// The pointer came over the object or one of its descendants.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
    static void Dispatch(IPointerEnterHandler& handler, PointerEventData& data) {
        handler.OnPointerEnter(data);
    }
};

// The pointer left the object and all its descendants.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
    static void Dispatch(IPointerExitHandler& handler, PointerEventData& data) {
        handler.OnPointerExit(data);
    }
};

// A press began over the object (the first handler up the tree from the object under the pointer).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
    static void Dispatch(IPointerDownHandler& handler, PointerEventData& data) {
        handler.OnPointerDown(data);
    }
};

// The press ended; sent to the pressed object wherever the pointer is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
    static void Dispatch(IPointerUpHandler& handler, PointerEventData& data) { handler.OnPointerUp(data); }
};

// The press was released over the pressed object without a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
    static void Dispatch(IPointerClickHandler& handler, PointerEventData& data) {
        handler.OnPointerClick(data);
    }
};

// Right after the press, to the drag handler that would receive the gesture (stop a scroll's motion,
// switch off the drag threshold).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
    static void Dispatch(IInitializePotentialDragHandler& handler, PointerEventData& data) {
        handler.OnInitializePotentialDrag(data);
    }
};

// The pointer moved past the drag threshold while pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
    static void Dispatch(IBeginDragHandler& handler, PointerEventData& data) { handler.OnBeginDrag(data); }
};

// Every pointer move of a drag, starting with the move that began it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
    static void Dispatch(IDragHandler& handler, PointerEventData& data) { handler.OnDrag(data); }
};

// The drag ended with the release; PointerCurrentRaycast tells what lies under the pointer.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
    static void Dispatch(IEndDragHandler& handler, PointerEventData& data) { handler.OnEndDrag(data); }
};

// A mouse wheel or trackpad scroll over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
    static void Dispatch(IScrollHandler& handler, PointerEventData& data) { handler.OnScroll(data); }
};

}  // namespace Platform
