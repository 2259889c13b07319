/*
 * Keeps a shader choice and a short list of float properties that images read when they draw. The
 * shader name is resolved to a greyscale flag when it is set, so drawing compares no strings.
 * GreyscaleStrength then joins that flag and the effect amount into the one number an image uses.
 */
#include "platform/ui/material.h"

#include <algorithm>
#include <array>

#include "platform/core/log.h"
#include "platform/core/redraw_mark.h"

namespace Platform {
namespace {

constexpr std::array<std::string_view, 2> DEFAULT_SHADERS{"UI/Default", "Sprites/Default"};
constexpr std::array<std::string_view, 2> GREYSCALE_SHADERS{"Sprites/GrayScale", "UI/Greyscale"};
constexpr int EFFECT_AMOUNT_ID = Material::PropertyToId(Material::EFFECT_AMOUNT);

bool OneOf(std::string_view name, const std::array<std::string_view, 2>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// A new material shows nothing until an image takes it (which marks the screen changed).
Material::Material(std::string_view shaderName) {
    ChooseShader(shaderName);
}

const Material& Material::Default() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static const Material material{DEFAULT_SHADER};
    return material;
}

void Material::SetShader(std::string_view shaderName) {
    ChooseShader(shaderName);
    RedrawMark::Set();
}

void Material::ChooseShader(std::string_view shaderName) {
    _shaderName = std::string(shaderName);
    _greyscale = OneOf(shaderName, GREYSCALE_SHADERS);
    if (!_greyscale && !OneOf(shaderName, DEFAULT_SHADERS)) {
        Log::Warning("Material: unknown shader '" + _shaderName + "'; it draws as " +
                     std::string(DEFAULT_SHADER));
    }
}

void Material::SetFloat(int id, float value) {
    // Searching before appending keeps each id in the list at most once, which GetFloat relies on
    // when it returns the first match.
    for (auto& entry : _floats) {
        if (entry.first == id) {
            RedrawMark::Assign(entry.second, value);
            return;
        }
    }
    _floats.emplace_back(id, value);
    RedrawMark::Set();
}

float Material::GetFloat(int id, float fallback) const {
    for (const auto& entry : _floats) {
        if (entry.first == id) {
            return entry.second;
        }
    }
    return fallback;
}

bool Material::HasFloat(int id) const {
    return std::any_of(_floats.begin(), _floats.end(), [id](const auto& entry) { return entry.first == id; });
}

void Material::CopyPropertiesFrom(const Material& source) {
    // Ids that the source lacks keep their values here. Copying a material onto itself works
    // because each id is found and overwritten in place, so the list does not grow during the
    // loop.
    for (const auto& entry : source._floats) {
        SetFloat(entry.first, entry.second);
    }
}

float Material::GreyscaleStrength() const {
    // The clamp applies on reading, so GetFloat still returns the stored value: an amount of 1.5
    // gives strength 1.
    return _greyscale ? std::clamp(GetFloat(EFFECT_AMOUNT_ID, 1.0f), 0.0f, 1.0f) : 0.0f;
}

}  // namespace Platform
