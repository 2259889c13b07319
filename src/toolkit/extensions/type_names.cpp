/*
 * Turns a runtime type into a short class name by demangling it through the C++ ABI and cutting
 * off the namespaces.
 */
#include "toolkit/extensions/type_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tarnel::Extensions {

std::string TypeNames::SimpleName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    // Cut at the last "::" outside template brackets.
    std::size_t start = 0;
    // Counts open template brackets: in a::Box<b::Item> the second "::" is at depth 1 and is
    // passed over, so the result is Box<b::Item>.
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            start = i + 2;
        }
    }
    return name.substr(start);
}

}  // namespace Tarnel::Extensions
