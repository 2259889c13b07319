#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/scene/component_properties.h"
#include "platform/scene/scene_object.h"

namespace Platform {

// Maps the component type names of scene files ("Image") to a factory and a property setter. The app
// composes one and each layer registers its own components into it:
//   registry.Register<Image>("Image", [](Image& image, ComponentProperties& properties) {
//       image.SetColor(properties.GetColor("color", Color{1, 1, 1}));
//   });
// A setter reads the properties it knows; any property it leaves unread is reported as unknown.
// Transforms are not components in files: a node's position, scale and rect keys set them.
class ComponentRegistry {
public:
    template <class T>
    using Setter = std::function<void(T&, ComponentProperties&)>;

    // Registers T, made with its default constructor. Without a setter the type takes no properties.
    // Throws std::logic_error when the name is taken.
    template <class T>
    void Register(std::string typeName, Setter<T> setter = nullptr);
    // The same for a type that is made by a factory.
    template <class T>
    void Register(std::string typeName, std::function<std::unique_ptr<T>()> factory, Setter<T> setter);

    bool Contains(std::string_view typeName) const { return _entries.find(typeName) != _entries.end(); }

    // Adds a new component of the named type to `object`; throws std::invalid_argument for an unknown name.
    Component& Create(std::string_view typeName, SceneObject& object) const;
    // The first component of the named type on `object`, or nullptr.
    Component* FindOn(std::string_view typeName, SceneObject& object) const;
    // Runs the type's setter on `component`, which must be of that type.
    void Apply(std::string_view typeName, Component& component, ComponentProperties& properties) const;

private:
    struct Entry {
        std::function<std::unique_ptr<Component>()> create;
        std::function<Component*(SceneObject&)> find;
        std::function<void(Component&, ComponentProperties&)> apply;
    };
    void Add(std::string typeName, Entry entry);
    const Entry& Get(std::string_view typeName) const;

    std::map<std::string, Entry, std::less<>> _entries;
};

template <class T>
void ComponentRegistry::Register(std::string typeName, Setter<T> setter) {
    static_assert(std::is_default_constructible_v<T>,
                  "give a factory for types without a default constructor");
    Register<T>(
        std::move(typeName), [] { return std::make_unique<T>(); }, std::move(setter));
}

template <class T>
void ComponentRegistry::Register(std::string typeName, std::function<std::unique_ptr<T>()> factory,
                                 Setter<T> setter) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "register Component types other than transforms");
    if (!factory) {
        throw std::invalid_argument("ComponentRegistry::Register: '" + typeName + "' needs a factory");
    }
    Entry entry;
    entry.create = [factory = std::move(factory)]() -> std::unique_ptr<Component> { return factory(); };
    entry.find = [](SceneObject& object) -> Component* { return object.GetComponent<T>(); };
    entry.apply = [setter = std::move(setter)](Component& component, ComponentProperties& properties) {
        if (setter) {
            setter(static_cast<T&>(component), properties);
        }
    };
    Add(std::move(typeName), std::move(entry));
}

}  // namespace Platform
