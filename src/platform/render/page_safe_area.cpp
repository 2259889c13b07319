/*
 * Asks the web page for its safe area in an Emscripten build and has no value to give in other
 * builds. The script side returns text in allocated memory, which is copied, freed and then parsed
 * by ScreenMetrics.
 */
#include "platform/render/page_safe_area.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>
#endif

namespace Platform {

#ifdef __EMSCRIPTEN__

namespace {

// The page's Module.pantrylabSafeArea() gives "top,right,bottom,left"; a copy the caller frees.
// clang-format off
EM_JS(char*, PageSafeAreaText, (), {
    if (typeof Module.pantrylabSafeArea !== "function") return 0;
    const text = String(Module.pantrylabSafeArea());
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

}  // namespace

std::optional<SafeAreaInsets> ReadPageSafeArea() {
    char* text = PageSafeAreaText();
    // The script returns 0, seen here as a null pointer, when the page defines no such function.
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string copy(text);
    // Freed before parsing, so no path out of the parser can leak the script's buffer.
    std::free(text);
    return ScreenMetrics::ParseInsets(copy);
}

#else

std::optional<SafeAreaInsets> ReadPageSafeArea() {
    return std::nullopt;
}

#endif

}  // namespace Platform
