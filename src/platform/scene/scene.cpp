/*
 * Keeps a scene's root objects and is where a detached object enters the scene. CreateObject
 * builds an object and hands it to AddRoot, which checks it, stores it, gives its tree the scene
 * and then refreshes its activity. Find picks a root by the first path segment and leaves the rest
 * to that root.
 */
#include "platform/scene/scene.h"

#include <stdexcept>

#include "platform/scene/scene_manager.h"

namespace Platform {

Scene::Scene(SceneManager& manager, std::string name, int buildIndex)
    : _manager(&manager), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, TransformKind kind) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name), kind));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // All checks come before the list is touched, so a throw leaves the roots as they were; the
    // rejected object is destroyed with the parameter.
    if (object == nullptr) {
        throw std::invalid_argument("Scene::AddRoot: the object is null");
    }
    if (object->_parent != nullptr || object->_scene != nullptr) {
        throw std::logic_error("Scene::AddRoot: '" + object->Path() +
                               "' already has a place; move it with SetParent(nullptr) instead");
    }
    if (_unloading) {
        throw std::logic_error("Scene::AddRoot: scene '" + _name + "' is being unloaded");
    }
    // Taken before the move, which leaves the pointer null.
    SceneObject& added = *object;
    _roots.push_back(std::move(object));
    added.SetSceneRecursive(this);
    _manager->MarkStructureChanged();
    added.RefreshActivity();
    return added;
}

SceneObject& Scene::RootAt(std::size_t index) const {
    if (index >= _roots.size()) {
        throw std::out_of_range("Scene::RootAt: scene '" + _name + "' has " + std::to_string(_roots.size()) +
                                " roots, no index " + std::to_string(index));
    }
    return *_roots[index];
}

SceneObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : _roots) {
        if (root->Name() == rootName) {
            // The first root with this name decides: if the rest is not found under it, a later
            // root of the same name is not tried.
            return root->Find(rest);
        }
    }
    return nullptr;
}

}  // namespace Platform
