#pragma once

#include <optional>
#include <string_view>

#include "platform/math/vector.h"
#include "platform/reactive/reactive_property.h"
#include "platform/scene/rect.h"

namespace Platform {

// Margins of the output that system UI (a notch, rounded corners, a gesture bar) covers, in pixels.
struct SafeAreaInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;

    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

// What the window backend knows about the output: its size in pixels (observable, so the canvas can
// re-scale), its density, and the safe area inside it. Desktops have no covered margins; to try a
// phone's notch, set insets with SetSafeAreaInsets or PANTRYLAB_SAFE_AREA="top,right,bottom,left".
class ScreenMetrics {
public:
    static constexpr std::string_view SAFE_AREA_VARIABLE = "PANTRYLAB_SAFE_AREA";
    static constexpr float DEFAULT_DPI = 160.0f;

    // Reads PANTRYLAB_SAFE_AREA once (a malformed value logs one warning and is ignored). Throws
    // std::invalid_argument for a negative size.
    explicit ScreenMetrics(Vector2Int size, float dpi = DEFAULT_DPI);
    ScreenMetrics(const ScreenMetrics&) = delete;
    ScreenMetrics& operator=(const ScreenMetrics&) = delete;

    // Output size in pixels; subscribers get the current size at once, then every change.
    const IReadOnlyReactiveProperty<Vector2Int>& Size() const { return _size; }
    // Called by the window backend when the drawable area changes. Throws std::invalid_argument for a
    // negative size.
    void SetSize(Vector2Int size);

    // Pixels per inch of the display (DEFAULT_DPI when the system does not tell).
    float Dpi() const { return _dpi; }
    // Non-positive or non-finite values fall back to DEFAULT_DPI.
    void SetDpi(float dpi);

    // The safe area in output pixels, origin bottom-left: the output less the insets (never negative).
    Rect SafeArea() const;
    // Replaces the insets (nullopt: none, the whole output is safe).
    void SetSafeAreaInsets(std::optional<SafeAreaInsets> insets) { _insets = insets; }
    const std::optional<SafeAreaInsets>& Insets() const { return _insets; }

    // Parses "top,right,bottom,left" (four non-negative numbers); nullopt for anything else.
    static std::optional<SafeAreaInsets> ParseInsets(std::string_view text);

private:
    ReactiveProperty<Vector2Int> _size;
    float _dpi = DEFAULT_DPI;
    std::optional<SafeAreaInsets> _insets;
};

}  // namespace Platform
