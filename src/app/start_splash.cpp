/*
 * Steps a scene preloader once per frame, mirrors its progress in an image's fill, and hides its
 * own object when the named scene loads. Construct sets the preloader and the backend together, so
 * Update's null check on the preloader covers both.
 */
#include "app/start_splash.h"

#include <stdexcept>
#include <utility>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace Game {

void StartSplash::Construct(Platform::ScenePreloader* preloader, Platform::IRenderBackend& backend,
                            Platform::SceneManager& scenes, std::string mainSceneName) {
    _preloader = preloader;
    _backend = &backend;
    // The callback uses this, so its subscription is held as a member of the splash.
    _sceneLoaded =
        scenes.SubscribeSceneLoaded([this, name = std::move(mainSceneName)](Platform::Scene& scene) {
            if (scene.Name() == name) {
                GetSceneObject().SetActive(false);
            }
        });
    ShowProgress();
}

std::unique_ptr<Platform::Component> StartSplash::Clone() const {
    throw std::logic_error("StartSplash: the splash cannot be copied; place it once in the start scene");
}

void StartSplash::Update(float /*deltaTime*/) {
    // The first frame shows the splash as soon as it can; loading ahead starts with the next one.
    if (!_shown) {
        _shown = true;
        return;
    }
    if (_preloader != nullptr && !_preloader->Done()) {
        const Platform::Canvas* canvas = _canvas.Get();
        _preloader->Step(*_backend, canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
        ShowProgress();
    }
}

void StartSplash::ShowProgress() {
    if (Platform::Image* line = _progressLine.Get()) {
        // With nothing to load ahead the line is shown full.
        line->SetFillAmount(_preloader != nullptr ? _preloader->Progress() : 1.0f);
    }
}

}  // namespace Game
