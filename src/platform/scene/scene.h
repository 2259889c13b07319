#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Platform {

class SceneManager;

// A loaded scene: a name, a build index (-1 for a scene made at run time) and the root objects it owns.
// Scenes are made and removed by the SceneManager (or a SceneLoader on top of it).
class Scene {
public:
    Scene(SceneManager& manager, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    SceneManager& GetManager() const { return *_manager; }

    // Creates a root object as the last root; it is awake and enabled on return.
    SceneObject& CreateObject(std::string name, TransformKind kind = TransformKind::Plain);
    // Takes a template-side object (no scene, no parent) as the last root and activates it.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
    std::size_t RootCount() const { return _roots.size(); }
    // Throws std::out_of_range for an index past the last root.
    SceneObject& RootAt(std::size_t index) const;
    // The object at a path that starts with a root's name ("Canvas/Table/Cell0"); nullptr if none.
    SceneObject* Find(std::string_view path) const;

    // True once the scene's objects are being torn down by an unload.
    bool IsUnloading() const { return _unloading; }

private:
    friend class SceneObject;
    friend class SceneManager;

    SceneManager* _manager;
    std::string _name;
    int _buildIndex;
    bool _unloading = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace Platform
