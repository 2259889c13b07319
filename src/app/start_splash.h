#pragma once

#include <memory>

#include "platform/render/render_backend.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_preloader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace Game {

// The start scene's look while the game starts: the logo and a progress line. From its second frame on
// it loads, every frame, a few more of what the level's scene will need and shows how far that has
// come; when the level's scene has loaded, it hides its object for the rest of the run.
class StartSplash final : public Platform::Component {
public:
    StartSplash() = default;
    ~StartSplash() override = default;

    // Scene data: the splash's canvas (the level's texts are measured at its scale, so it must have the
    // level canvas's reference resolution) and the image whose fill shows the progress.
    void SetCanvas(const Platform::Canvas* canvas) { _canvas = canvas; }
    void SetProgressLine(Platform::Image* line) { _progressLine = line; }

    // Hands over what the splash drives; all must outlive it. `preloader` may be null (nothing to load
    // ahead). The splash hides itself once `scenes` loads a scene named `mainSceneName`.
    void Construct(Platform::ScenePreloader* preloader, Platform::IRenderBackend& backend,
                   Platform::SceneManager& scenes, std::string mainSceneName);

    // A splash belongs to the one start scene.
    std::unique_ptr<Platform::Component> Clone() const override;

protected:
    void Update(float deltaTime) override;

private:
    void ShowProgress();

    Platform::ObjectRef<const Platform::Canvas> _canvas;
    Platform::ObjectRef<Platform::Image> _progressLine;
    Platform::ScenePreloader* _preloader = nullptr;
    Platform::IRenderBackend* _backend = nullptr;
    Platform::SceneSubscription _sceneLoaded;
    bool _shown = false;
};

}  // namespace Game
