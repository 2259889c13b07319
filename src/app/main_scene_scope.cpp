/*
 * Ties one level's container and coroutines to a loaded scene. The constructor finds the installer
 * under the scene's roots, lets it fill the container on top of the project's, builds, injects
 * each root, and only then initialises, so the hooks meet components that are already injected.
 * When the scene goes, the guard component ends the coroutines; Dispose ends them too and then
 * disposes the container.
 */
#include "app/main_scene_scope.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/main_scene_installer.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Game::Installers {
namespace {

MainSceneInstaller& FindInstaller(Platform::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* installer = scene.RootAt(i).GetComponentInChildren<MainSceneInstaller>(true)) {
            return *installer;
        }
    }
    throw std::logic_error("MainSceneScope: the scene '" + scene.Name() +
                           "' has no MainSceneInstaller; add one to its scene file");
}

}  // namespace

MainSceneScope::MainSceneScope(const Platform::DiContainer& projectContainer, Platform::Scheduler& scheduler,
                               Platform::Scene& scene)
    : _scene(&scene), _tasks(scheduler), _container(&projectContainer) {
    MainSceneInstaller& installer = FindInstaller(scene);
    // Bound before the installer registers, because its bindings expect this container to serve
    // the task scope.
    _container.BindInstance(_tasks);
    installer.InjectFrom(projectContainer);
    installer.InstallBindings(_container);
    _container.Build();
    std::vector<Platform::SceneObject*> roots;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        roots.push_back(&scene.RootAt(i));
    }
    for (Platform::SceneObject* root : roots) {
        _container.InjectGameObject(*root);
    }
    _container.Initialize();
    // Created after the injection loop, so the guard becomes the last root and is not injected
    // itself.
    _guard = &scene.CreateObject("SceneScope").AddComponent<SceneScopeGuard>([this] { EndTasks(); });
}

void MainSceneScope::Dispose() {
    // The guard's callback captures `this`; a guard that outlives the scope must drop it, or the
    // later unload would call into a destroyed object.
    if (SceneScopeGuard* guard = _guard.Get()) {
        guard->Forget();
    }
    _tasks.End();
    _container.Dispose();
}

void SceneScopeGuard::Run() {
    if (_onTeardown) {
        // Emptied before the call, so OnDestroy after OnDisable finds nothing left to run.
        std::exchange(_onTeardown, nullptr)();
    }
}

}  // namespace Game::Installers
