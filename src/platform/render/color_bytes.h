#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/color.h"

namespace Platform {

// A colour as the 8-bit channels SDL takes.
struct ColorBytes {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static std::uint8_t Channel(float value) {
        if (!(value > 0.0f)) {  // also NaN
            return 0;
        }
        return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
    }
    static ColorBytes From(const Color& color) {
        return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    }
};

}  // namespace Platform
