#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/injection/lifecycle.h"

namespace Platform {

class SceneObject;

// Nothing (or nothing that fits the requester) is registered for a contract.
class ResolveError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A small typed dependency-injection container for one scope. Contracts are types; each registration
// gives one instance for its contracts: a given instance (not owned) or one made by a factory (owned),
// created eagerly by Build() or lazily on first request. A registration may serve only requesters
// that a condition accepts. A child container serves everything of its parent as well.
// Lifecycle: Initialize() runs the initialise-once hooks of created objects in creation order,
// Tick() their per-frame hooks, Dispose() their dispose hooks in reverse creation order and then
// destroys the owned objects in reverse creation order.
class DiContainer {
public:
    enum class Creation { Eager, Lazy };
    // Which contracts a registration serves: the type itself and the lifecycle hooks it implements,
    // the type alone, or only its lifecycle hooks.
    enum class Contracts { TypeAndHooks, TypeOnly, HooksOnly };
    using RequesterFilter = std::function<bool(std::type_index requester)>;

    explicit DiContainer(const DiContainer* parent = nullptr) : _parent(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    ~DiContainer() { Dispose(); }

    // Registers an instance that someone else owns.
    template <class T>
    void BindInstance(T& instance, Contracts contracts = Contracts::TypeAndHooks, RequesterFilter when = {}) {
        Registration& registration = Add<T>(contracts, std::move(when));
        registration.instance = &instance;
        registration.given = true;
        NoteCreated(registration);
    }

    // Registers a factory; the container owns what it makes. The factory may resolve collaborators.
    template <class T>
    void Bind(Creation creation, std::function<std::unique_ptr<T>(const DiContainer&)> factory,
              Contracts contracts = Contracts::TypeAndHooks) {
        Registration& registration = Add<T>(contracts, {});
        registration.eager = creation == Creation::Eager;
        registration.make = [factory = std::move(factory)](const DiContainer& container) -> OwnedObject {
            std::unique_ptr<T> made = factory(container);
            if (!made) {
                throw ResolveError("DiContainer: the factory for " + std::string(typeid(T).name()) +
                                   " returned nothing");
            }
            T* raw = made.release();
            return OwnedObject(raw, [](void* object) { delete static_cast<T*>(object); });
        };
    }

    // Creates every eager registration, in registration order (collaborators first, on demand).
    void Build();
    // Runs the initialise-once hooks of every object created so far that has not had them.
    void Initialize();
    void Tick();
    // Runs the dispose hooks, then destroys owned objects; both in reverse creation order. Idempotent.
    void Dispose();

    // The instance for contract T; throws ResolveError naming T when there is none.
    template <class T>
    T& Resolve() const {
        return Resolve<T>(std::type_index(typeid(void)));
    }
    // The same, for a requester of the given type (registrations with a filter may refuse it).
    template <class T>
    T& Resolve(std::type_index requester) const {
        if (T* found = TryResolve<T>(requester)) {
            return *found;
        }
        throw ResolveError(std::string("DiContainer: nothing is registered for ") + typeid(T).name() +
                           "; register it in the scope's installer");
    }
    template <class T>
    T* TryResolve(std::type_index requester = std::type_index(typeid(void))) const {
        return static_cast<T*>(Find(std::type_index(typeid(T)), requester));
    }

    // Hands every injectable component of the object and its descendants (inactive ones too) its
    // collaborators from this container.
    void InjectGameObject(SceneObject& root) const;

    // Number of objects the container has created or been given so far.
    std::size_t CreatedCount() const { return _creationOrder.size(); }

private:
    using OwnedObject = std::unique_ptr<void, void (*)(void*)>;
    struct Contract {
        std::type_index type;
        void* (*cast)(void*);
    };
    struct Registration {
        std::vector<Contract> contracts;
        RequesterFilter when;
        std::function<OwnedObject(const DiContainer&)> make;
        OwnedObject owned{nullptr, [](void*) {}};
        void* instance = nullptr;
        bool given = false;
        bool eager = false;
        bool creating = false;
        std::string name;
        IInitializable* (*asInitializable)(void*) = nullptr;
        ITickable* (*asTickable)(void*) = nullptr;
        IDisposable* (*asDisposable)(void*) = nullptr;
        bool initialized = false;
    };

    template <class T, class Contract>
    static void* CastTo(void* object) {
        return static_cast<void*>(static_cast<Contract*>(static_cast<T*>(object)));
    }
    template <class T, class Hook>
    static Hook* HookOf(void* object) {
        if constexpr (std::is_base_of_v<Hook, T>) {
            return static_cast<Hook*>(static_cast<T*>(object));
        } else {
            return nullptr;
        }
    }

    template <class T>
    Registration& Add(Contracts contracts, RequesterFilter when) {
        auto registration = std::make_unique<Registration>();
        registration->name = typeid(T).name();
        registration->when = std::move(when);
        if (contracts != Contracts::HooksOnly) {
            registration->contracts.push_back({std::type_index(typeid(T)), &CastTo<T, T>});
        }
        if (contracts != Contracts::TypeOnly) {
            if constexpr (std::is_base_of_v<IInitializable, T>) {
                registration->contracts.push_back(
                    {std::type_index(typeid(IInitializable)), &CastTo<T, IInitializable>});
            }
            if constexpr (std::is_base_of_v<ITickable, T>) {
                registration->contracts.push_back(
                    {std::type_index(typeid(ITickable)), &CastTo<T, ITickable>});
            }
            if constexpr (std::is_base_of_v<IDisposable, T>) {
                registration->contracts.push_back(
                    {std::type_index(typeid(IDisposable)), &CastTo<T, IDisposable>});
            }
            registration->asInitializable = &HookOf<T, IInitializable>;
            registration->asTickable = &HookOf<T, ITickable>;
            registration->asDisposable = &HookOf<T, IDisposable>;
        }
        _registrations.push_back(std::move(registration));
        return *_registrations.back();
    }

    void* Find(std::type_index contract, std::type_index requester) const;
    void* Instance(Registration& registration) const;
    void NoteCreated(Registration& registration) const;

    const DiContainer* _parent;
    std::vector<std::unique_ptr<Registration>> _registrations;
    // Resolution creates lazy objects through a const container: creation state is bookkeeping.
    mutable std::vector<Registration*> _creationOrder;
    bool _disposed = false;
};

}  // namespace Platform
