/*
 * Replaces the alpha on a by-value copy, leaving the caller's colour unchanged; nothing is
 * clamped.
 */
#pragma once

#include "platform/math/color.h"

namespace Tarnel::Extensions {

class ColorExtensions {
public:
    ColorExtensions() = delete;

    static Platform::Color WithAlpha(Platform::Color color, float newAlpha) {
        color.a = newAlpha;
        return color;
    }
};

}  // namespace Tarnel::Extensions
