#pragma once

#include <functional>
#include <typeindex>
#include <typeinfo>

#include "platform/injection/di_container.h"

namespace Tarnel::Injection {

// One object handed to an injection on top of what the container serves: it is registered in a child
// container under its own type (the type it was wrapped with) and not owned there.
class ExtraArgument {
public:
    // Wraps `object`, which must outlive every container it is bound into.
    template <class T>
    static ExtraArgument Of(T& object) {
        return ExtraArgument(std::type_index(typeid(T)), [&object](Platform::DiContainer& container) {
            container.BindInstance(object, Platform::DiContainer::Contracts::TypeOnly);
        });
    }

    // The contract the argument is registered under.
    std::type_index Type() const { return _type; }
    // Registers the argument in `container` as a given single instance of Type().
    void BindTo(Platform::DiContainer& container) const { _bind(container); }

private:
    ExtraArgument(std::type_index type, std::function<void(Platform::DiContainer&)> bind)
        : _type(type), _bind(std::move(bind)) {}

    std::type_index _type;
    std::function<void(Platform::DiContainer&)> _bind;
};

}  // namespace Tarnel::Injection
