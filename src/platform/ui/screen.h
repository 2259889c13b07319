#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/rect.h"

namespace Platform {

class ScreenMetrics;

// What the window reports about the screen the game is shown on.
struct ScreenInfo {
    // Drawable size in pixels.
    Vector2Int size{1080, 1920};
    // The part of the screen that no notch, rounded corner or system bar covers, in pixels with the
    // origin at the bottom-left. An empty rectangle stands for the whole screen.
    Rect safeArea{};
    // Pixels per inch; scales the drag threshold.
    float dpi = 160.0f;
};

// The one screen of the process, as the window layer last reported it. Canvases read it when they lay
// themselves out, so a canvas created while a scene loads already fits the real screen. Game thread only.
class Screen {
public:
    // The density at which the engine's pixel thresholds are defined.
    static constexpr float REFERENCE_DPI = 160.0f;

    // Called by the window layer at start-up and after every resize. Throws std::invalid_argument for a
    // size below 1x1; a safe area reaching past the screen is clipped to it.
    static void Set(const ScreenInfo& info);
    static const ScreenInfo& Current();
    static Vector2Int Size() { return Current().size; }
    // The safe area, the whole screen when none was reported.
    static Rect SafeArea();
    static float Dpi() { return Current().dpi; }
    // Changes on every Set, so a canvas can tell that it must lay itself out again.
    static std::uint64_t Version();

    // Keeps the screen in step with the window's metrics until the handle ends: sets it now and on every
    // size change, reading the safe area and density with it. A size below 1x1 (a minimised window)
    // keeps the last screen.
    [[nodiscard]] static Subscription Follow(const ScreenMetrics& metrics);

    // Sets the screen for its lifetime and restores the previous one after (tests, tools).
    class Scope {
    public:
        explicit Scope(const ScreenInfo& info);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        ScreenInfo _previous;
    };
};

}  // namespace Platform
