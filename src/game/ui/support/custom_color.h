#pragma once

#include <string_view>

#include "platform/math/color.h"

// A colour as a plain record of three floats, for saved data; the alpha is not kept.
struct CustomColor {
    static constexpr std::string_view SAVE_TYPE_NAME = "CustomColor";

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    CustomColor() = default;
    CustomColor(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // Copies red, green and blue; drops alpha.
    explicit CustomColor(const Platform::Color& color) : r(color.r), g(color.g), b(color.b) {}

    // The colour, opaque.
    Platform::Color ToColor() const { return Platform::Color{r, g, b, 1.0f}; }

    // The save format: r, g, b as floats.
    template <class Writer>
    void WriteTo(Writer& writer) const {
        writer.WriteFloat(r);
        writer.WriteFloat(g);
        writer.WriteFloat(b);
    }
    template <class Reader>
    static CustomColor ReadFrom(Reader& reader) {
        CustomColor color;
        color.r = reader.ReadFloat();
        color.g = reader.ReadFloat();
        color.b = reader.ReadFloat();
        return color;
    }

    friend bool operator==(const CustomColor& left, const CustomColor& right) = default;
};
