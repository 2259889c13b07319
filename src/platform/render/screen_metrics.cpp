/*
 * Keeps the output's size, density and covered margins, and computes from them the rectangle that
 * is free of system UI. The constructor sends its arguments through the same setters that later
 * changes use, then takes the margins from the environment. SafeArea works from the size held at
 * the time of the call, so a resize needs no other update.
 */
#include "platform/render/screen_metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/float_text.h"
#include "platform/core/log.h"

namespace Platform {

// The size starts at zero and then goes through SetSize, so a negative size throws before the
// environment is read.
ScreenMetrics::ScreenMetrics(Vector2Int size, float dpi) : _size(Vector2Int{0}) {
    SetSize(size);
    SetDpi(dpi);
    const std::string variable(SAFE_AREA_VARIABLE);
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
        _insets = ParseInsets(value);
        if (!_insets) {
            Log::Warning("Screen: " + variable + "=\"" + value +
                         "\" is not four non-negative numbers \"top,right,bottom,left\"; ignored");
        }
    }
}

void ScreenMetrics::SetSize(Vector2Int size) {
    if (size.x < 0 || size.y < 0) {
        throw std::invalid_argument("ScreenMetrics: the size " + std::to_string(size.x) + "x" +
                                    std::to_string(size.y) +
                                    " is negative; pass the drawable size in pixels");
    }
    _size.SetValue(size);
}

void ScreenMetrics::SetDpi(float dpi) {
    _dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : DEFAULT_DPI;
}

Rect ScreenMetrics::SafeArea() const {
    const Vector2 size{static_cast<float>(_size.Value().x), static_cast<float>(_size.Value().y)};
    if (!_insets) {
        return Rect{0.0f, 0.0f, size.x, size.y};
    }
    // Left and bottom are held to the output so that the origin stays inside it. A 1000x500 output
    // with insets 40,10,20,30 gives x 30, y 20, width 960 and height 440.
    const float left = std::min(_insets->left, size.x);
    const float bottom = std::min(_insets->bottom, size.y);
    return Rect{left, bottom, std::max(0.0f, size.x - left - _insets->right),
                std::max(0.0f, size.y - bottom - _insets->top)};
}

// Spaces may surround a number, but a missing comma, a fourth comma or other trailing text rejects
// the whole value.
std::optional<SafeAreaInsets> ScreenMetrics::ParseInsets(std::string_view text) {
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t position = 0;
    for (int i = 0; i < 4; ++i) {
        while (position < text.size() && text[position] == ' ') {
            ++position;
        }
        const char* begin = text.data() + position;
        const char* end = text.data() + text.size();
        const auto [next, error] = ParseNumber(begin, end, values[i]);
        if (error != std::errc{} || !std::isfinite(values[i]) || values[i] < 0.0f) {
            return std::nullopt;
        }
        position = static_cast<std::size_t>(next - text.data());
        while (position < text.size() && text[position] == ' ') {
            ++position;
        }
        if (i < 3) {
            if (position >= text.size() || text[position] != ',') {
                return std::nullopt;
            }
            ++position;
        }
    }
    if (position != text.size()) {
        return std::nullopt;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

}  // namespace Platform
