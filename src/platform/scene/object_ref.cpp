/*
 * Keeps each target's handles in a doubly linked list threaded through the handles, newest first,
 * with the head in the target. Linking and unlinking therefore take constant time.
 */
#include "platform/scene/object_ref.h"

namespace Platform {

Trackable::~Trackable() {
    ObjectRefBase* ref = _refs;
    while (ref != nullptr) {
        // Read before the links are cleared, or the walk would stop after one handle. The cleared
        // target makes a handle's later Unlink return early.
        ObjectRefBase* next = ref->_next;
        ref->_target = nullptr;
        ref->_previous = nullptr;
        ref->_next = nullptr;
        ref = next;
    }
    _refs = nullptr;
}

ObjectRefBase& ObjectRefBase::operator=(const ObjectRefBase& other) {
    if (this != &other && _target != other._target) {
        const Trackable* target = other._target;
        Unlink();
        Link(target);
    }
    return *this;
}

void ObjectRefBase::Link(const Trackable* target) {
    _target = target;
    if (target == nullptr) {
        return;
    }
    _previous = nullptr;
    _next = target->_refs;
    if (_next != nullptr) {
        _next->_previous = this;
    }
    target->_refs = this;
}

void ObjectRefBase::Unlink() {
    if (_target == nullptr) {
        return;
    }
    if (_previous != nullptr) {
        _previous->_next = _next;
    } else {
        _target->_refs = _next;
    }
    if (_next != nullptr) {
        _next->_previous = _previous;
    }
    _target = nullptr;
    _previous = nullptr;
    _next = nullptr;
}

}  // namespace Platform
