#pragma once

#include <functional>
#include <utility>
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/injection/di_container.h"

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"

namespace Game::Installers {

// Sits on the main scene's last root, which an unload tears down first: it ends the level's
// coroutines before any other object of the scene goes.
class SceneScopeGuard final : public Platform::CopyableComponent<SceneScopeGuard> {
public:
    explicit SceneScopeGuard(std::function<void()> onTeardown) : _onTeardown(std::move(onTeardown)) {}
    // Drops the callback (its scope ended first).
    void Forget() { _onTeardown = nullptr; }

protected:
    void OnDisable() override { Run(); }
    void OnDestroy() override { Run(); }

private:
    void Run();

    std::function<void()> _onTeardown;
};

// The scene scope of one level: the container that the main scene's installer fills, and the
// coroutine scope of the level. Built when the main scene has loaded; ended when it unloads: the
// level's coroutines end before its scene objects go, and the dispose hooks run (the known recipes
// are saved) once they have gone.
class MainSceneScope {
public:
    // Builds the scope of `scene`: the installer (the scene's MainSceneInstaller) is constructed from
    // the project scope and registers everything, the eager objects are made, every injectable
    // component of the scene is injected, then the initialise-once hooks run. The project container
    // and the scheduler must outlive the scope. Throws std::logic_error when the scene has no installer.
    MainSceneScope(const Platform::DiContainer& projectContainer, Platform::Scheduler& scheduler,
                   Platform::Scene& scene);
    MainSceneScope(const MainSceneScope&) = delete;
    MainSceneScope& operator=(const MainSceneScope&) = delete;
    ~MainSceneScope() { Dispose(); }

    // Runs the per-frame hooks of the scope's objects.
    void Tick() { _container.Tick(); }
    // Ends the level's coroutines; nothing of the level resumes afterwards.
    void EndTasks() { _tasks.End(); }
    // Ends the coroutines, then runs the dispose hooks and destroys the scope's objects. Idempotent.
    void Dispose();

    // Whether this is the scope of `scene`.
    bool BelongsTo(const Platform::Scene& scene) const { return &scene == _scene; }
    Platform::DiContainer& Container() { return _container; }
    Platform::TaskScope& Tasks() { return _tasks; }

private:
    const Platform::Scene* _scene;
    Platform::ObjectRef<SceneScopeGuard> _guard;
    Platform::TaskScope _tasks;
    Platform::DiContainer _container;
};

}  // namespace Game::Installers
