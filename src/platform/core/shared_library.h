#pragma once

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace Platform::SharedLibrary {

// Opens the first of `names` that loads, for the rest of the run (a library opened on first use rather
// than linked, so that a start does not pay for it); nullptr with the loader's reason in `reason`.
inline void* Open(std::initializer_list<const char*> names, std::string& reason) {
    for (const char* name : names) {
        if (void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
    }
    const char* error = ::dlerror();
    reason = error != nullptr ? error : "not found";
    return nullptr;
}

// Points `function` at the library's symbol `name`; false when the library has none.
template <class Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

}  // namespace Platform::SharedLibrary

#endif
