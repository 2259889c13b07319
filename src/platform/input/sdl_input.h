#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/input/page_lifecycle.h"
#include "platform/render/screen_metrics.h"
#include "platform/render/sdl_window.h"

namespace Platform {

// Feeds Input from SDL's event queue at the start of every frame's Input phase: mouse (not the copies
// SDL makes of touches), fingers, key-downs, pause (minimised, focus lost, background) and return,
// window resizes (to ScreenMetrics) and quit requests (to the frame loop).
class SdlInput {
public:
    // Hooks into the loop's Input phase; everything passed in must outlive this object.
    SdlInput(FrameLoop& loop, const SdlWindow& window, Input& input, ScreenMetrics& screen);
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Starts a new input frame and handles every pending SDL event (the hook calls this).
    void Pump();

    // The engine's key for an SDL key code (KeyCode::Unknown for keys the game does not name).
    static KeyCode ToKeyCode(SDL_Keycode key);

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
    };

    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    Vector2 FromWindowUnits(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    void UpdatePause();
    // The browser page went to the background or came back (nothing calls this on the desktop).
    void OnPageBackground(bool background);

    FrameLoop& _loop;
    const SdlWindow& _window;
    Input& _input;
    ScreenMetrics& _screen;
    std::vector<Finger> _fingers;
    bool _minimised = false;
    bool _unfocused = false;
    bool _background = false;
    PageLifecycle _page;
    FrameHook _hook;
};

}  // namespace Platform
