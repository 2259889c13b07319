#pragma once

#include <cstddef>
#include <type_traits>

namespace Platform {

class ObjectRefBase;

// Base of everything a weak handle can point at (scene objects, components, the scene manager).
// Destroying it empties every ObjectRef that still points at it. A copy starts with no handles.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) noexcept {}
    Trackable& operator=(const Trackable&) noexcept { return *this; }

protected:
    ~Trackable();

private:
    friend class ObjectRefBase;
    mutable ObjectRefBase* _refs = nullptr;
};

// The untyped part of ObjectRef: a node of its target's intrusive list of handles.
class ObjectRefBase {
protected:
    ObjectRefBase() = default;
    explicit ObjectRefBase(const Trackable* target) { Link(target); }
    ObjectRefBase(const ObjectRefBase& other) { Link(other._target); }
    ObjectRefBase& operator=(const ObjectRefBase& other);
    ~ObjectRefBase() { Unlink(); }

    const Trackable* Target() const { return _target; }
    void Link(const Trackable* target);
    void Unlink();

private:
    friend class Trackable;
    const Trackable* _target = nullptr;
    ObjectRefBase* _previous = nullptr;
    ObjectRefBase* _next = nullptr;
};

// A weak handle to a scene object, a component or any other Trackable: it reads empty once its target
// is destroyed. Keep one wherever a pointer outlives a call (tweens, waits, stored callbacks).
// Copying and moving are cheap and never allocate. Game thread only.
template <class T>
class ObjectRef : private ObjectRefBase {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
    // Points at `target`, whose own lifetime is tracked.
    // (A template, so that the check waits until a handle is built: T may still be incomplete where one
    // is declared.)
    template <class Self = T>
    requires std::is_base_of_v<Trackable, std::remove_const_t<Self>>
    ObjectRef(T* target)  // NOLINT(google-explicit-constructor)
        : ObjectRefBase(target), _pointer(target) {}
    // Points at `target` (an interface, say) for as long as `lifetime` (the object that implements it)
    // lives. Empty when either is null.
    ObjectRef(T* target, const Trackable* lifetime)
        : ObjectRefBase(target != nullptr ? lifetime : nullptr), _pointer(target) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
        ObjectRef(const ObjectRef<U>& other)  // NOLINT(google-explicit-constructor)
        : ObjectRefBase(other.Lifetime()), _pointer(other.Get()) {}

    ObjectRef(const ObjectRef& other) = default;
    ObjectRef& operator=(const ObjectRef& other) = default;
    ObjectRef(ObjectRef&& other) noexcept : ObjectRefBase(other), _pointer(other._pointer) { other.Reset(); }
    ObjectRef& operator=(ObjectRef&& other) noexcept {
        if (this != &other) {
            ObjectRefBase::operator=(other);
            _pointer = other._pointer;
            other.Reset();
        }
        return *this;
    }
    ~ObjectRef() = default;

    // The target, or nullptr once it was destroyed (or when the handle was never set).
    T* Get() const { return Target() != nullptr ? _pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Forgets the target.
    void Reset() {
        Unlink();
        _pointer = nullptr;
    }
    // The Trackable whose destruction empties this handle.
    const Trackable* Lifetime() const { return Target(); }

    friend bool operator==(const ObjectRef& left, const ObjectRef& right) {
        return left.Get() == right.Get();
    }
    friend bool operator==(const ObjectRef& left, const T* right) { return left.Get() == right; }

private:
    T* _pointer = nullptr;
};

}  // namespace Platform
