#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/core/frame_loop.h"
#include "platform/input/input.h"
#include "platform/reactive/frame_streams.h"
#include "platform/reactive/subscription.h"
#include "platform/render/render_backend.h"
#include "platform/render/screen_metrics.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_renderer.h"

namespace Platform {

class SdlContext;
class SdlWindow;
class SdlInput;

struct EngineSettings {
    std::filesystem::path contentDir;
    // No window and no audio: the null backend draws, and input comes only from code (tests, bots).
    bool headless = false;
    Vector2Int windowSize{540, 960};
    // Keep each frame so that a screenshot can be saved after the run.
    bool keepLastFrame = false;
    // Scene names with their files, in build-index order.
    std::vector<SceneBuildEntry> buildList;
    Color clearColor{0.96f, 0.91f, 0.84f, 1.0f};
};

// The engine of one run: the frame loop and every platform service the game stands on, wired in the
// frame loop's order — input and UI events, scene updates, tweens, late updates, drawing, end-of-frame
// work (deferred destruction, scene loads). Engine-level components are registered for scene files;
// the game adds its own to Registry() before loading scenes.
class Engine {
public:
    explicit Engine(EngineSettings settings);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    FrameLoop& Loop() { return _loop; }
    Clock& GetClock() { return _loop.GetClock(); }
    Scheduler& GetScheduler() { return _loop.GetScheduler(); }
    FrameStreams& Streams() { return _streams; }
    ComponentRegistry& Registry() { return _registry; }
    TemplateLibrary& Templates() { return _templates; }
    SceneManager& Scenes() { return _scenes; }
    SceneLoader& Loader() { return _loader; }
    TweenManager& Tweens() { return _tweens; }
    Input& GetInput() { return _input; }
    EventSystem& Events() { return _events; }
    IRenderBackend& Renderer() { return *_renderer; }
    ScreenMetrics& Metrics() { return _metrics; }
    AudioSystem& Audio() { return _audio; }
    AudioMixer& Mixer() { return *_mixer; }
    ResourceStore& Resources() { return _resources; }
    const EngineSettings& Settings() const { return _settings; }

    // Runs frames until the window closes, Quit() is called or `frames` frames have run. Headless runs
    // use fixed 1/60 s frames as fast as the processor allows; windowed runs are paced. A frame in which
    // nothing that shows changed (see RedrawMark) is not drawn or presented, and a paced loop sleeps
    // until input or the next due timer instead.
    void Run(std::optional<std::int64_t> frames);
    void Quit() { _loop.Quit(); }
    // Draws a frame now and saves it; false (with a log line) when the backend keeps no pixels.
    // Call it between frames (not from inside the backend's BeginFrame and Present).
    bool SaveScreenshot(const std::string& path);
    // Frames drawn and presented since the engine started (frames with nothing new are not).
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    // Whether the render phase of the last frame drew (false: the screen was unchanged).
    bool LastFrameDrawn() const { return _lastFrameDrawn; }
    // For a process that ends with the engine: its destructor then silences the audio device and
    // leaves it, the window, the renderer (GL context, textures, compiled shaders) and the video
    // subsystem to the system, which reclaims them at once, instead of closing them piece by piece. The
    // process must then end without exit handlers (std::_Exit), which would count them as leaks.
    void LeaveDevicesToTheSystem() { _leaveDevicesToTheSystem = true; }

private:
    void Render();
    // Draws and presents a frame; with a path, saves it before presenting and returns whether it did.
    bool DrawFrame(const std::string* screenshotPath);

    EngineSettings _settings;
    FrameLoop _loop;
    FrameStreams _streams{_loop};
    std::unique_ptr<SdlContext> _sdl;
    std::unique_ptr<SdlWindow> _window;
    ScreenMetrics _metrics;
    std::unique_ptr<IRenderBackend> _renderer;
    Input _input;
    std::unique_ptr<SdlInput> _sdlInput;
    ComponentRegistry _registry;
    TemplateLibrary _templates{_settings.contentDir, _registry};
    AudioSystem _audio;
    std::unique_ptr<AudioMixer> _mixer = AudioMixer::CreateDefault();
    ResourceStore _resources{_settings.contentDir, _loop.GetMainThreadQueue(), &_templates};
    SceneManager _scenes;
    SceneLoader _loader;
    TweenManager _tweens{_loop};
    EventSystem _events{_scenes};
    UiRenderer _uiRenderer;
    Subscription _screenSize;
    Subscription _pointerInput;
    Subscription _pause;
    FrameHook _openAudio;
    FrameHook _update;
    FrameHook _lateUpdate;
    FrameHook _render;
    FrameHook _endOfFrame;
    SceneSubscription _sceneLoaded;
    // RedrawMark's generation when the last frame was drawn; 0 draws the first frame.
    std::uint64_t _drawnGeneration = 0;
    std::int64_t _framesDrawn = 0;
    bool _lastFrameDrawn = false;
    bool _leaveDevicesToTheSystem = false;
};

}  // namespace Platform
