/*
 * Holds the table that turns a type name into a component on an object. Add fills it; Create,
 * FindOn and Apply look names up through Get, so an unknown name throws the same error from each,
 * and then run the entry's stored function.
 */
#include "platform/scene/component_registry.h"

namespace Platform {

void ComponentRegistry::Add(std::string typeName, Entry entry) {
    if (typeName.empty()) {
        throw std::invalid_argument("ComponentRegistry::Register: the type name is empty");
    }
    // On a taken name, emplace would keep the old entry and drop the new one silently, so
    // duplicates are caught first.
    if (Contains(typeName)) {
        throw std::logic_error("ComponentRegistry::Register: '" + typeName +
                               "' is registered already; each type name may be registered once");
    }
    _entries.emplace(std::move(typeName), std::move(entry));
}

const ComponentRegistry::Entry& ComponentRegistry::Get(std::string_view typeName) const {
    auto found = _entries.find(typeName);
    if (found == _entries.end()) {
        throw std::invalid_argument("ComponentRegistry: no component type '" + std::string(typeName) +
                                    "' is registered");
    }
    // The reference stays valid while other types are added, since a std::map does not move its
    // elements.
    return found->second;
}

Component& ComponentRegistry::Create(std::string_view typeName, SceneObject& object) const {
    std::unique_ptr<Component> component = Get(typeName).create();
    if (component == nullptr) {
        throw std::logic_error("ComponentRegistry: the factory of '" + std::string(typeName) +
                               "' returned null");
    }
    return object.AddComponent(std::move(component));
}

Component* ComponentRegistry::FindOn(std::string_view typeName, SceneObject& object) const {
    return Get(typeName).find(object);
}

void ComponentRegistry::Apply(std::string_view typeName, Component& component,
                              ComponentProperties& properties) const {
    Get(typeName).apply(component, properties);
}

}  // namespace Platform
