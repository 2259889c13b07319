/*
 * Creates, drives and tears down the objects of one scope. Find matches a contract to a
 * registration, Instance makes the object on first use, and NoteCreated appends it to the list
 * that Initialize and Tick walk forwards and Dispose walks backwards.
 */
#include "platform/injection/di_container.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace Platform {

void DiContainer::Build() {
    for (std::size_t i = 0; i < _registrations.size(); ++i) {
        if (_registrations[i]->eager) {
            Instance(*_registrations[i]);
        }
    }
}

void DiContainer::Initialize() {
    // Initialising may create lazy objects; those are initialised in the same pass.
    for (std::size_t i = 0; i < _creationOrder.size(); ++i) {
        // A hook may append to the list, so the loop goes by index; the reference survives growth
        // because each registration has its own heap allocation.
        Registration& registration = *_creationOrder[i];
        if (registration.initialized || registration.asInitializable == nullptr) {
            continue;
        }
        // Set before the hook runs, so a nested Initialize() does not run it again.
        registration.initialized = true;
        if (IInitializable* hook = registration.asInitializable(registration.instance)) {
            hook->Initialize();
        }
    }
}

void DiContainer::Tick() {
    for (std::size_t i = 0; i < _creationOrder.size(); ++i) {
        Registration& registration = *_creationOrder[i];
        if (registration.asTickable == nullptr) {
            continue;
        }
        if (ITickable* hook = registration.asTickable(registration.instance)) {
            hook->Tick();
        }
    }
}

void DiContainer::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the hooks, so a repeated Dispose() returns at once and a hook that asks for an
    // object not yet made gets a ResolveError.
    _disposed = true;
    for (auto it = _creationOrder.rbegin(); it != _creationOrder.rend(); ++it) {
        Registration& registration = **it;
        if (registration.asDisposable == nullptr) {
            continue;
        }
        if (IDisposable* hook = registration.asDisposable(registration.instance)) {
            hook->Dispose();
        }
    }
    // A second pass, so that each dispose hook runs while the other objects still exist. Given
    // instances have nothing in `owned` and are merely forgotten.
    for (auto it = _creationOrder.rbegin(); it != _creationOrder.rend(); ++it) {
        (*it)->owned.reset();
        (*it)->instance = nullptr;
    }
    _creationOrder.clear();
}

void* DiContainer::Find(std::type_index contract, std::type_index requester) const {
    // The first match in registration order wins, and the parent is asked only when nothing here
    // fits.
    for (const auto& registration : _registrations) {
        if (registration->when && !registration->when(requester)) {
            continue;
        }
        for (const Contract& candidate : registration->contracts) {
            if (candidate.type == contract) {
                return candidate.cast(Instance(*registration));
            }
        }
    }
    return _parent != nullptr ? _parent->Find(contract, requester) : nullptr;
}

void* DiContainer::Instance(Registration& registration) const {
    if (registration.instance != nullptr || registration.given) {
        return registration.instance;
    }
    if (_disposed) {
        throw ResolveError("DiContainer: the scope is disposed; nothing more can be created in it");
    }
    if (registration.creating) {
        throw ResolveError("DiContainer: " + registration.name +
                           " depends on itself through its collaborators; break the cycle");
    }
    registration.creating = true;
    // Clears the flag even when the factory throws, so a later request tries again instead of
    // reporting a cycle.
    struct Done {
        Registration& registration;
        ~Done() { registration.creating = false; }
    } done{registration};
    registration.owned = registration.make(*this);
    registration.instance = registration.owned.get();
    // Noted only once the factory has returned: if A's factory resolves a new B, the order is B,
    // A, and Dispose handles A before the B it uses.
    NoteCreated(registration);
    return registration.instance;
}

void DiContainer::NoteCreated(Registration& registration) const {
    _creationOrder.push_back(&registration);
}

void DiContainer::InjectGameObject(SceneObject& root) const {
    for (IInjectable* injectable : root.GetComponentsInChildren<IInjectable>(true)) {
        injectable->InjectFrom(*this);
    }
}

}  // namespace Platform
