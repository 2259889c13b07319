/*
 * Carries visibility changes of a browser page to a C++ callback. The constructor registers page
 * listeners, which call an exported C function; that function finds the live object through a
 * file-wide pointer and hands it the new state. Outside Emscripten only the pointer is kept, and
 * nothing here calls Notify.
 */
#include "platform/input/page_lifecycle.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform {

namespace {

PageLifecycle* current = nullptr;

}  // namespace

#ifdef __EMSCRIPTEN__

// Has C linkage so the script can call it by a fixed name, with an int standing for the flag. One
// page change may fire several events, so the same state can arrive twice in a row; repeats are
// passed on.
extern "C" EMSCRIPTEN_KEEPALIVE void PantryLabPageBackground(int background) {
    if (current != nullptr) {
        current->Notify(background != 0);
    }
}

namespace {

// clang-format off
EM_JS(void, ListenToPage, (), {
    const hidden = function() { return document.visibilityState === "hidden"; };
    const notify = function(background) { _PantryLabPageBackground(background ? 1 : 0); };
    // Each event with the object that sends it.
    const listeners = [
        [document, "visibilitychange", function() { notify(hidden()); }],
        [document, "freeze", function() { notify(true); }],
        [document, "resume", function() { notify(hidden()); }],
        [window, "pagehide", function() { notify(true); }],
        [window, "pageshow", function() { notify(hidden()); }],
    ];
    listeners.forEach(function(entry) { entry[0].addEventListener(entry[1], entry[2]); });
    Module.pantrylabPageListeners = listeners;
});

EM_JS(void, StopListeningToPage, (), {
    (Module.pantrylabPageListeners || []).forEach(function(entry) {
        // The browser matches a listener by function identity, so the stored function objects are
        // needed here.
        entry[0].removeEventListener(entry[1], entry[2]);
    });
    Module.pantrylabPageListeners = null;
});
// clang-format on

}  // namespace

#endif

PageLifecycle::PageLifecycle(std::function<void(bool background)> onBackground)
    : _onBackground(std::move(onBackground)) {
    // Set before listening starts, so an event always finds its receiver.
    current = this;
#ifdef __EMSCRIPTEN__
    ListenToPage();
#endif
}

PageLifecycle::~PageLifecycle() {
#ifdef __EMSCRIPTEN__
    StopListeningToPage();
#endif
    current = nullptr;
}

void PageLifecycle::Notify(bool background) {
    if (_onBackground) {
        _onBackground(background);
    }
}

}  // namespace Platform
