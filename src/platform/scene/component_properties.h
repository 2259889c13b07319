#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_object.h"

namespace Platform {

// How the properties of a component reach the scene objects they point at while a file is read:
// node paths start with a root's name ("Canvas/Table/Cell0"); paths ending in ".json" name templates
// ("templates/item_cell.json", relative to the content folder).
class ISceneReferenceResolver {
public:
    virtual ~ISceneReferenceResolver() = default;
    // The node at the path in the file being read, or nullptr.
    virtual SceneObject* FindNode(std::string_view path) = 0;
    // The root of a template file; throws SceneFileError when the template cannot be read.
    virtual SceneObject& GetTemplate(std::string_view path) = 0;
};

// The properties of one component entry in a scene file, handed to the component's setter. Every read
// marks its key as used; keys left unread afterwards are reported as unknown properties. Every
// problem throws a SceneFileError that names the file, the node, the component type and the key.
class ComponentProperties {
public:
    ComponentProperties(const nlohmann::json& properties, ISceneReferenceResolver& resolver, std::string file,
                        std::string nodePath, std::string typeName);

    // Whether the entry has the key (does not mark it as used).
    bool Has(std::string_view key) const;

    // Required values: a missing key is an error.
    float GetFloat(std::string_view key);
    int GetInt(std::string_view key);
    bool GetBool(std::string_view key);
    std::string GetString(std::string_view key);
    // Optional values: the fallback when the key is missing.
    float GetFloat(std::string_view key, float fallback);
    int GetInt(std::string_view key, int fallback);
    bool GetBool(std::string_view key, bool fallback);
    std::string GetString(std::string_view key, std::string_view fallback);
    // [x, y] / [x, y, z]
    Vector2 GetVector2(std::string_view key, const Vector2& fallback);
    Vector3 GetVector3(std::string_view key, const Vector3& fallback);
    // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels from 0 to 1.
    Color GetColor(std::string_view key, const Color& fallback);
    // A colour in the forms GetColor reads, for colours nested inside other values; nothing otherwise.
    static std::optional<Color> ParseColor(const nlohmann::json& value);
    // The raw value, for shapes the accessors above do not cover; nullptr when missing.
    const nlohmann::json* GetJson(std::string_view key);

    // The object or component (the first of type T on the node) a path points at; nullptr when the key
    // is missing or null. A path that leads nowhere, or a node without a T, is an error.
    template <class T>
    T* GetRef(std::string_view key);
    // The same, but the key must be there.
    template <class T>
    T& GetRequiredRef(std::string_view key);
    // An array of paths; every entry must resolve.
    template <class T>
    std::vector<T*> GetRefs(std::string_view key);

    // Throws the file's error for this key ("... component Image, property 'sprite': <problem>").
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
    // Keys of the entry (other than "type") that no accessor read.
    std::vector<std::string> UnreadKeys() const;

    const std::string& File() const { return _file; }
    const std::string& NodePath() const { return _nodePath; }
    const std::string& TypeName() const { return _typeName; }

private:
    const nlohmann::json* Take(std::string_view key);
    const nlohmann::json& TakeRequired(std::string_view key);
    SceneObject& ResolvePath(std::string_view key, const nlohmann::json& value);
    template <class T>
    T* ComponentOn(SceneObject& node, std::string_view key);
    [[noreturn]] void FailMissingComponent(std::string_view key, const SceneObject& node,
                                           const std::type_info& type) const;

    const nlohmann::json& _properties;
    ISceneReferenceResolver& _resolver;
    std::string _file;
    std::string _nodePath;
    std::string _typeName;
    std::vector<std::string> _read;
};

template <class T>
T* ComponentProperties::ComponentOn(SceneObject& node, std::string_view key) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        (void)key;
        return &node;
    } else {
        T* component = node.GetComponent<T>();
        if (component == nullptr) {
            FailMissingComponent(key, node, typeid(T));
        }
        return component;
    }
}

template <class T>
T* ComponentProperties::GetRef(std::string_view key) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    return ComponentOn<T>(ResolvePath(key, *value), key);
}

template <class T>
T& ComponentProperties::GetRequiredRef(std::string_view key) {
    T* found = GetRef<T>(key);
    if (found == nullptr) {
        Fail(key, "is required");
    }
    return *found;
}

template <class T>
std::vector<T*> ComponentProperties::GetRefs(std::string_view key) {
    std::vector<T*> found;
    const nlohmann::json* value = Take(key);
    if (value == nullptr || value->is_null()) {
        return found;
    }
    if (!value->is_array()) {
        Fail(key, "expects an array of paths");
    }
    for (const nlohmann::json& entry : *value) {
        found.push_back(ComponentOn<T>(ResolvePath(key, entry), key));
    }
    return found;
}

}  // namespace Platform
