#pragma once

#include <functional>

namespace Platform {

// The browser page's lifecycle as the game's pause: the page turning hidden, being left (pagehide) or
// frozen counts as going to the background, its return as coming back. The page stops its animation
// frames while hidden, so the handler runs at once, from the page's event. Does nothing outside a
// browser. One instance at a time.
class PageLifecycle {
public:
    // `onBackground` gets true when the page leaves the foreground and false when it returns.
    explicit PageLifecycle(std::function<void(bool background)> onBackground);
    PageLifecycle(const PageLifecycle&) = delete;
    PageLifecycle& operator=(const PageLifecycle&) = delete;
    ~PageLifecycle();

    // Called by the page's listeners.
    void Notify(bool background);

private:
    std::function<void(bool)> _onBackground;
};

}  // namespace Platform
