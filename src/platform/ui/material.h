#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/ui/name_hash.h"

namespace Platform {

// What an image is drawn with: a shader by name and float properties by id. The UI renderer knows two
// kinds of shader: the default one, and a greyscale one whose strength is the float "_EffectAmount"
// (1 when unset). Names of either kind:
//   default:   "UI/Default", "Sprites/Default"
//   greyscale: "Sprites/GrayScale", "UI/Greyscale"
// An unknown shader name logs one warning and draws as the default. Images hold materials through weak
// handles, so the owner of a material (the view that made it) decides how long it lives.
class Material : public Trackable {
public:
    static constexpr std::string_view DEFAULT_SHADER = "UI/Default";
    static constexpr std::string_view GREYSCALE_SHADER = "Sprites/GrayScale";
    static constexpr std::string_view EFFECT_AMOUNT = "_EffectAmount";

    explicit Material(std::string_view shaderName = DEFAULT_SHADER);
    // A copy takes the shader and every property (not the handles that point at the original).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    // The id of a property name, the same in every run: use it for properties set every frame.
    static constexpr int PropertyToId(std::string_view name) { return NameHash(name); }
    // The material images draw with until another is set; never changes.
    static const Material& Default();

    const std::string& ShaderName() const { return _shaderName; }
    // Switches the shader and keeps the properties.
    void SetShader(std::string_view shaderName);
    bool IsGreyscale() const { return _greyscale; }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    // The property's value, or `fallback` when it was never set.
    float GetFloat(int id, float fallback = 0.0f) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return GetFloat(PropertyToId(name), fallback);
    }
    bool HasFloat(int id) const;
    // Copies every property of `source`, overwriting equal ids; the shader stays.
    void CopyPropertiesFrom(const Material& source);

    // How grey the renderer draws: 0 for a default shader, "_EffectAmount" clamped to 0..1 for a
    // greyscale one.
    float GreyscaleStrength() const;

private:
    void ChooseShader(std::string_view shaderName);

    std::string _shaderName;
    bool _greyscale = false;
    std::vector<std::pair<int, float>> _floats;
};

}  // namespace Platform
