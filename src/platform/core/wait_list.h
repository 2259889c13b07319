#pragma once

namespace Platform {

// A node of an intrusive, circular, doubly linked list. A node unlinks itself on destruction, so a
// suspended coroutine that is destroyed leaves no dangling entry in whatever list it waited in.
class WaitNode {
public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    virtual ~WaitNode() { Unlink(); }

    bool IsLinked() const { return _next != this; }

    void Unlink() {
        _prev->_next = _next;
        _next->_prev = _prev;
        _prev = this;
        _next = this;
    }

protected:
    friend class WaitList;
    WaitNode* _prev = this;
    WaitNode* _next = this;
};

// The list's head is a sentinel node; walking and splicing never allocate.
class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList() { Clear(); }

    bool Empty() const { return _head._next == &_head; }

    void PushBack(WaitNode& node) {
        node.Unlink();
        node._prev = _head._prev;
        node._next = &_head;
        _head._prev->_next = &node;
        _head._prev = &node;
    }

    // The first node, or nullptr when empty.
    WaitNode* Front() const { return Empty() ? nullptr : _head._next; }

    // The node after `node`, or nullptr at the end.
    WaitNode* After(const WaitNode& node) const { return node._next == &_head ? nullptr : node._next; }

    // Moves every node of this list to the end of `other`.
    void SpliceInto(WaitList& other) {
        while (WaitNode* node = Front()) {
            other.PushBack(*node);
        }
    }

    void Clear() {
        while (WaitNode* node = Front()) {
            node->Unlink();
        }
    }

private:
    struct Sentinel final : WaitNode {};
    Sentinel _head;
};

}  // namespace Platform
