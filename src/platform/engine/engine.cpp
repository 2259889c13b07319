#include "platform/engine/engine.h"

#include "platform/audio/audio_components.h"
#include "platform/camera/camera_components.h"
#include "platform/core/log.h"
#include "platform/core/redraw_mark.h"
#include "platform/input/sdl_input.h"
#include "platform/particles/particle_components.h"
#include "platform/physics/physics_components.h"
#include "platform/physics2d/physics2d_components.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"

namespace Platform {
namespace {

std::unique_ptr<SdlWindow> OpenWindow(const SdlContext& context, Vector2Int size) {
    WindowSettings settings;
    settings.width = size.x;
    settings.height = size.y;
    return std::make_unique<SdlWindow>(context, settings);
}

std::unique_ptr<IRenderBackend> MakeRenderer(const EngineSettings& settings, SdlWindow* window) {
    if (window != nullptr) {
        SdlRenderSettings renderSettings;
        renderSettings.contentDirectory = settings.contentDir;
        renderSettings.keepLastFrame = settings.keepLastFrame;
        return std::make_unique<SdlRenderBackend>(*window, renderSettings);
    }
    NullRenderSettings renderSettings;
    renderSettings.contentDirectory = settings.contentDir;
    renderSettings.outputSize = settings.windowSize;
    return std::make_unique<NullRenderBackend>(renderSettings);
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : _settings(std::move(settings)),
      _sdl(_settings.headless ? nullptr : std::make_unique<SdlContext>()),
      _window(_sdl ? OpenWindow(*_sdl, _settings.windowSize) : nullptr),
      _metrics(_window ? _window->PixelSize() : _settings.windowSize,
               _window && _window->Dpi() ? *_window->Dpi() : 160.0f),
      _renderer(MakeRenderer(_settings, _window.get())),
      _audio(_loop, OpenAudioBackend(_loop.GetClock(), /*silent=*/true)),
      _loader(_scenes, _templates, _settings.buildList),
      _uiRenderer(_scenes, *_renderer) {
    if (_window) {
        _sdlInput = std::make_unique<SdlInput>(_loop, *_window, _input, _metrics);
    }
    RegisterUiComponents(_registry);
    RegisterAudioComponents(_registry, _audio, *_mixer);
    RegisterCameraComponents(_registry);
    RegisterParticleComponents(_registry);
    RegisterPhysics2DComponents(_registry);
    RegisterPhysicsComponents(_registry);

    _screenSize = Screen::Follow(_metrics);
    _pointerInput = _input.PointerEvents().Subscribe([this](const PointerEvent& event) {
        // A frame with input is drawn, whatever the input changed.
        RedrawMark::Set();
        _events.OnPointerEvent(event);
    });
    // A hidden game stands still and is silent; the pause stream is the one the window's events and
    // the platform's background notices drive.
    _pause = _input.ApplicationPause().Subscribe([this](bool paused) {
        _loop.GetClock().SetPaused(paused);
        _audio.SetPaused(paused);
    });
    _update = _loop.Add(FramePhase::Update, [this](float delta) { _scenes.Update(delta); });
    _lateUpdate = _loop.Add(FramePhase::LateUpdate, [this](float delta) { _scenes.LateUpdate(delta); });
    _render = _loop.Add(FramePhase::Render, [this](float) { Render(); });
    _endOfFrame = _loop.Add(FramePhase::EndOfFrame, [this](float) { _scenes.EndOfFrame(); });
    if (!_settings.headless) {
        // Opening the audio device (and the mixer library behind it) takes longer than drawing the
        // splash: it waits until the first frame is on screen. Nothing plays before that.
        _openAudio = _loop.Add(FramePhase::EndOfFrame, [this](float) {
            if (_framesDrawn > 0) {
                _openAudio.Reset();
                _audio.SwitchBackend(OpenAudioBackend(_loop.GetClock(), /*silent=*/false));
            }
        });
    }
    // A scene that has finished loading (at the end of a frame) is drawn at once, not a tick later.
    _sceneLoaded = _scenes.SubscribeSceneLoaded([this](Scene&) { _loop.StartNextFrameAtOnce(); });
}

Engine::~Engine() {
    // Scenes go first: their components may still reach the services below while being destroyed.
    _scenes.Shutdown();
    if (_leaveDevicesToTheSystem) {
        // Destroying the GL context frees every shader variant the driver compiled: up to a tenth of
        // a second of a software driver's time at exit, for memory the process returns anyway.
        _audio.LeaveDeviceToTheSystem();
        static_cast<void>(_renderer.release());
        static_cast<void>(_window.release());
        static_cast<void>(_sdl.release());
    }
}

void Engine::Render() {
    const std::uint64_t generation = RedrawMark::Generation();
    _lastFrameDrawn = generation != _drawnGeneration;
    if (!_lastFrameDrawn) {
        _loop.MarkFrameIdle();
        return;
    }
    // Taken before drawing: a change made while drawing is drawn in the next frame.
    _drawnGeneration = generation;
    DrawFrame(nullptr);
}

bool Engine::DrawFrame(const std::string* screenshotPath) {
    _renderer->BeginFrame(_settings.clearColor);
    _uiRenderer.Draw();
    const bool saved = screenshotPath != nullptr && _renderer->SaveScreenshot(*screenshotPath);
    _renderer->Present();
    ++_framesDrawn;
    return saved;
}

void Engine::Run(std::optional<std::int64_t> frames) {
    _loop.Run(frames, _settings.headless);
}

bool Engine::SaveScreenshot(const std::string& path) {
    // From a frame drawn now, so the picture never depends on whether the last frame was skipped.
    _drawnGeneration = RedrawMark::Generation();
    const bool saved = DrawFrame(&path);
    if (saved) {
        Log::Info("Engine: saved a screenshot to " + path);
    }
    return saved;
}

}  // namespace Platform
