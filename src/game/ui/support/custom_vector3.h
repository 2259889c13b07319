#pragma once

#include <string_view>

#include "platform/math/vector.h"

// A 3D vector as a plain record of three floats, for saved data.
struct CustomVector3 {
    static constexpr std::string_view SAVE_TYPE_NAME = "CustomVector3";

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CustomVector3() = default;
    CustomVector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    explicit CustomVector3(const Platform::Vector3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    Platform::Vector3 ToVector3() const { return Platform::Vector3{x, y, z}; }

    // The save format: x, y, z as floats.
    template <class Writer>
    void WriteTo(Writer& writer) const {
        writer.WriteFloat(x);
        writer.WriteFloat(y);
        writer.WriteFloat(z);
    }
    template <class Reader>
    static CustomVector3 ReadFrom(Reader& reader) {
        CustomVector3 vector;
        vector.x = reader.ReadFloat();
        vector.y = reader.ReadFloat();
        vector.z = reader.ReadFloat();
        return vector;
    }

    friend bool operator==(const CustomVector3& left, const CustomVector3& right) = default;
};
