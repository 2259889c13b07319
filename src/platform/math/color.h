#pragma once

namespace Platform {

// A linear RGBA colour with float channels from 0 to 1. `Color{r, g, b}` is opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color& left, const Color& right) = default;
};

}  // namespace Platform
