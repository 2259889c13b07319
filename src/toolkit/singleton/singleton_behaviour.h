#pragma once

#include <memory>
#include <stdexcept>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

// Base of the long-lived service objects of the start scene, each the single instance of its class:
//   class RemotesController final : public SingletonBehaviour<RemotesController> { ... };
//   RemotesController::Instance()->Initialize(onConfigured);
// Creating a T stores it as the class's instance; a later T replaces an earlier one. The slot is
// never cleared by hand, but it holds a weak handle, so it reads empty once its object is destroyed
// instead of pointing at freed memory. Game thread only.
template <class T>
class SingletonBehaviour : public Platform::Component {
public:
    // The most recently created T, or nullptr before any exists (or once it was destroyed).
    static T* Instance() { return static_cast<T*>(_mInstance.Get()); }

    // A service object is unique: copying it into another object would make two.
    std::unique_ptr<Platform::Component> Clone() const override {
        throw std::logic_error(
            "SingletonBehaviour: a single-instance service object cannot be copied; place it once in the "
            "start scene");
    }

protected:
    // The slot keeps the base: the derived part is not built yet while this constructor runs, so the
    // cast to T waits until someone asks for the instance.
    SingletonBehaviour() { _mInstance = Platform::ObjectRef<SingletonBehaviour>(this); }
    SingletonBehaviour(const SingletonBehaviour&) = delete;
    SingletonBehaviour& operator=(const SingletonBehaviour&) = delete;
    ~SingletonBehaviour() override = default;

private:
    inline static Platform::ObjectRef<SingletonBehaviour> _mInstance;
};
