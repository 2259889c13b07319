#pragma once

#include <string>
#include <typeinfo>

namespace Tarnel::Extensions {

class TypeNames {
public:
    TypeNames() = delete;

    // The class name without its namespaces (template arguments kept as written): "IdleState" for
    // Tarnel::Touch::IdleState. Falls back to the compiler's name when it cannot be demangled.
    static std::string SimpleName(const std::type_info& type);
    template <class T>
    static std::string SimpleName() {
        return SimpleName(typeid(T));
    }
};

}  // namespace Tarnel::Extensions
