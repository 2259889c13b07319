/*
 * Checks the bridge from SDL events to the platform input. Tests push made-up events onto SDL's
 * queue and then step the frame loop, whose input phase reads the queue, converts the events and
 * passes them to the input, the screen metrics or the loop's quit flag. Nothing arrives before
 * that step, so a test has to call Frame between pushing and checking. Positions are expected in
 * pixels with the origin at the bottom left, whereas SDL counts from the top left.
 */
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../render/render_test_support.h"
#include "platform/core/frame_loop.h"
#include "platform/render/sdl_context.h"

namespace Platform {
namespace {

constexpr int WINDOW_WIDTH = 200;
constexpr int WINDOW_HEIGHT = 100;

class SdlInputTest : public ::testing::Test {
protected:
    // The offscreen driver has to be chosen before the context starts SDL's video, and the window
    // needs that context. The optionals allow this order, because their contents are built here
    // and not in the member list.
    SdlInputTest() {
        Testing::UseOffscreenVideo();
        _context.emplace();
        _window.emplace(*_context, WindowSettings{"input test", WINDOW_WIDTH, WINDOW_HEIGHT});
        _sdlInput.emplace(_loop, *_window, _input, _screen);
        _loop.Step(FrameLoop::FIXED_DELTA);  // the window's own start-up events
        _events.clear();
        _pauses.clear();
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure, so comparing with 1 catches both bad outcomes. The assertion leaves just
    // this helper, not the calling test.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The which field names the source device. Passing SDL_TOUCH_MOUSEID marks the event as one
    // SDL made up from a touch.
    void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = _window->Id();
        event.button.which = which;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    void PushMouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = _window->Id();
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. A finger
    // is identified by its touch device together with its finger id.
    void PushFinger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }
    // A non-zero repeat marks a key that is being held down, not a new press.
    void PushKey(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = _window->Id();
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        Push(event);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = _window->Id();
        event.window.event = what;
        Push(event);
    }
    void PushType(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        Push(event);
    }
    void Frame() { _loop.Step(FrameLoop::FIXED_DELTA); }

    // The order matters for the ending too: members are destroyed last to first, so the
    // subscriptions go first, then the SDL input, then the window, and the context after the
    // window that was made from it.
    std::optional<SdlContext> _context;
    std::optional<SdlWindow> _window;
    FrameLoop _loop;
    Input _input;
    ScreenMetrics _screen{Vector2Int{WINDOW_WIDTH, WINDOW_HEIGHT}};
    std::optional<SdlInput> _sdlInput;
    std::vector<PointerEvent> _events;
    std::vector<bool> _pauses;
    Subscription _pointerSubscription =
        _input.PointerEvents().Subscribe([this](const PointerEvent& event) { _events.push_back(event); });
    Subscription _pauseSubscription =
        _input.ApplicationPause().Subscribe([this](const bool& paused) { _pauses.push_back(paused); });
};

TEST_F(SdlInputTest, MouseBecomesPointerEventsInOutputPixelsFromTheBottomLeft) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMouseMotion(30, 40);
    PushMouseButton(SDL_MOUSEBUTTONUP, 30, 40);
    EXPECT_TRUE(_events.empty()) << "events wait for the frame's input phase";
    Frame();
    // The half pixel is the centre of the pixel, and y is flipped against the height of 100: SDL's
    // (10, 20) becomes x = 10 + 0.5 and y = 100 - 20 - 0.5 = 79.5.
    EXPECT_EQ(_events, (std::vector<PointerEvent>{
                           {PointerPhase::Down, Input::MOUSE_POINTER_ID, {10.5f, 79.5f}},
                           {PointerPhase::Move, Input::MOUSE_POINTER_ID, {30.5f, 59.5f}},
                           {PointerPhase::Up, Input::MOUSE_POINTER_ID, {30.5f, 59.5f}},
                       }));
}

TEST_F(SdlInputTest, TouchesAreReportedOnceAsFingersNotAgainAsMouse) {
    PushFinger(SDL_FINGERDOWN, 7, 1001, 0.25f, 0.75f);
    // SDL's mouse copy of the same touch must not become a second pointer.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 75, SDL_TOUCH_MOUSEID);
    PushMouseMotion(50, 75, SDL_TOUCH_MOUSEID);
    // Nor must SDL's touch copy of a mouse.
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 7, 1002, 0.5f, 0.5f);
    Frame();
    // The fractions are scaled by the 200 by 100 window and flipped: (0.25, 0.75) gives x = 50 and
    // y = (1 - 0.75) * 100 = 25. SDL's large finger ids become small ones counted from 0.
    EXPECT_EQ(_events, (std::vector<PointerEvent>{
                           {PointerPhase::Down, 0, {50.0f, 25.0f}},
                           {PointerPhase::Down, 1, {100.0f, 50.0f}},
                       }));
    EXPECT_EQ(_input.TouchCount(), 2);
    // Shows that the copied mouse press was dropped altogether and did not just lose its event.
    EXPECT_FALSE(_input.GetMouseButton(0));

    PushFinger(SDL_FINGERMOTION, 7, 1001, 0.5f, 0.0f);
    PushFinger(SDL_FINGERUP, 7, 1001, 0.5f, 0.0f);
    PushFinger(SDL_FINGERDOWN, 7, 1003, 1.0f, 1.0f);  // takes the freed id 0
    Frame();
    // Skips the two downs checked above. A finger at y = 0 is at the top edge, which is 100 from
    // the bottom, and the new finger at (1, 1) lands in the bottom right corner at (200, 0).
    EXPECT_EQ(std::vector<PointerEvent>(_events.begin() + 2, _events.end()),
              (std::vector<PointerEvent>{
                  {PointerPhase::Move, 0, {100.0f, 100.0f}},
                  {PointerPhase::Up, 0, {100.0f, 100.0f}},
                  {PointerPhase::Down, 0, {200.0f, 0.0f}},
              }));
    EXPECT_EQ(_input.TouchCount(), 2);
    EXPECT_TRUE(_input.AnyPointerHeld());
}

TEST_F(SdlInputTest, KeyDownIsTrueForTheFrameItHappenedIn) {
    PushKey(SDLK_SPACE);
    // Escape arrives only as a repeat, so it must not look like a press.
    PushKey(SDLK_ESCAPE, 1);  // auto-repeat
    Frame();
    EXPECT_TRUE(_input.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(_input.GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(_input.GetKeyDown(KeyCode::Space));
}

TEST_F(SdlInputTest, MapsTheKeysTheGameNames) {
    // The letters and digits are sampled at both ends of their ranges, where a wrong offset would
    // show. Caps lock stands for the keys without a mapping, which give Unknown.
    const std::vector<std::pair<SDL_Keycode, KeyCode>> cases{
        {SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Digit0},     {SDLK_9, KeyCode::Digit9},
        {SDLK_F12, KeyCode::F12},      {SDLK_RETURN, KeyCode::Return},
        {SDLK_AC_BACK, KeyCode::Back}, {SDLK_CAPSLOCK, KeyCode::Unknown},
    };
    for (const auto& [sdl, key] : cases) {
        EXPECT_EQ(SdlInput::ToKeyCode(sdl), key) << SDL_GetKeyName(sdl);
    }
}

TEST_F(SdlInputTest, PauseFollowsFocusMinimisingAndTheBackground) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(_input.IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Being restored undoes the minimising but not the lost focus. The input stays paused while
    // either reason remains, so the two must be tracked separately.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // still without focus
    Frame();
    EXPECT_TRUE(_input.IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(_input.IsPaused());
    PushType(SDL_APP_WILLENTERBACKGROUND);
    PushType(SDL_APP_DIDENTERBACKGROUND);
    PushType(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    // Four changes from all these events: focus lost, focus gained, entering the background and
    // returning. The second background event repeats a state already reached and emits nothing.
    EXPECT_EQ(_pauses, (std::vector<bool>{true, false, true, false}));
}

// Everything here is handled within one frame, so the lift caused by the pause has to happen
// between events and not at the end of the frame.
TEST_F(SdlInputTest, PausingWhileTouchedFreesTheFingers) {
    PushFinger(SDL_FINGERDOWN, 7, 55, 0.5f, 0.5f);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushFinger(SDL_FINGERUP, 7, 55, 0.5f, 0.5f);  // the late release of the lifted finger is ignored
    PushFinger(SDL_FINGERDOWN, 7, 56, 0.5f, 0.5f);
    Frame();
    // The three events are the first press, the lift made by the pause and the new press. The new
    // finger gets id 0 again, which shows that the pause released the id as well as the touch.
    ASSERT_EQ(_events.size(), 3u);
    EXPECT_EQ(_events[1].phase, PointerPhase::Up);
    EXPECT_EQ(_events[2], (PointerEvent{PointerPhase::Down, 0, {100.0f, 50.0f}}));
    EXPECT_EQ(_input.TouchCount(), 1);
}

TEST_F(SdlInputTest, CloseRequestsQuitAndResizesReachTheScreen) {
    // Resizes the real window instead of pushing an event, so the metrics are compared with what
    // the window itself reports.
    SDL_SetWindowSize(_window->Native(), 300, 500);
    Frame();
    EXPECT_EQ(_screen.Size().Value(), _window->PixelSize());
    EXPECT_EQ(_screen.Size().Value(), (Vector2Int{300, 500}));
    EXPECT_FALSE(_loop.QuitRequested());
    PushType(SDL_QUIT);
    Frame();
    EXPECT_TRUE(_loop.QuitRequested());
}

}  // namespace
}  // namespace Platform
