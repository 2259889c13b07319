/*
 * Translates SDL's events into calls on Input, the screen metrics and the frame loop. Once per
 * frame Pump drains the queue through Handle, which passes finger and window events to their own
 * handlers; positions become output pixels on the way. Minimised, unfocused and background are
 * separate flags that UpdatePause folds into one pause state, and the browser page reaches the
 * same path through a callback outside Pump. The finger list maps SDL's ids to the small ids Input
 * sees, so it has to stay in step with Input's touches.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/redraw_mark.h"
#include "platform/render/page_safe_area.h"

#include "platform/storage/persistent_files.h"

namespace Platform {
namespace {

// SDL numbers the middle button before the right one, while Input wants 1 for secondary and 2 for
// middle, so the values cannot be shifted by a constant. Other buttons give -1, which Input
// refuses as a button while still taking the position.
int ToMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput(FrameLoop& loop, const SdlWindow& window, Input& input, ScreenMetrics& screen)
    : _loop(loop), _window(window), _input(input), _screen(screen), _page([this](bool background) {
          OnPageBackground(background);
      }) {
    // Only a first answer: Input also turns this on when a finger is reported, which covers a
    // touch device that SDL does not list yet.
    _input.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    _hook = loop.Add(FramePhase::Input, [this](float) { Pump(); });
    // An idle loop sleeps in short steps and looks at SDL's queue between them, so a touch or a window
    // event ends the sleep within half a frame. (SDL's own wait polls every millisecond on drivers that
    // cannot block, which costs more than the frames it saves.)
    loop.SetIdleWait([](double seconds) {
        using Clock = std::chrono::steady_clock;
        constexpr auto STEP = std::chrono::milliseconds(8);
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        while (true) {
            // Gathers events into SDL's queue without taking them out; they stay there for the
            // next Pump.
            SDL_PumpEvents();
            const Clock::time_point now = Clock::now();
            // Checked before sleeping, so an event that is already waiting, or a wait of zero,
            // returns at once.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || now >= end) {
                return;
            }
            // The last step is cut to the time left: a wait of 20 ms sleeps about 8, 8 and 4 ms.
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, STEP));
        }
    });
}

SdlInput::~SdlInput() {
    _loop.SetIdleWait(nullptr);
}

// Runs inside the page's own event, not from Pump. The pause goes first because its subscribers
// are called synchronously, so whatever they write is there for the sync that follows.
void SdlInput::OnPageBackground(bool background) {
    _background = background;
    UpdatePause();
    if (background) {
        // A hidden page gets no more frames: what the pause saved is copied out now.
        PersistentFiles::Sync();
    }
}

void SdlInput::Pump() {
    // Has to precede the polling: it forgets the old key-downs, and run afterwards it would wipe
    // the ones just read.
    _input.NewFrame();
    SDL_Event event{};
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
}

// Converts a mouse position from window units, with the origin at the top left, to output pixels.
// With a window of 800x600 units and 1600x1200 pixels the scale is 2, so unit (0, 0) becomes (1,
// 1199) and unit (0, 599) becomes (0.5 * 2, 1200 - 599.5 * 2) = (1, 1). A window size of zero
// falls back to a scale of 1 to avoid dividing by it.
Vector2 SdlInput::FromWindowUnits(int x, int y) const {
    const Vector2Int units = _window.Size();
    const Vector2Int pixels = _window.PixelSize();
    const float scaleX = units.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(units.x) : 1.0f;
    const float scaleY = units.y > 0 ? static_cast<float>(pixels.y) / static_cast<float>(units.y) : 1.0f;
    // The centre of the window unit, flipped so that +Y points up.
    return {(static_cast<float>(x) + 0.5f) * scaleX,
            static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * scaleY};
}

// SDL gives finger positions as fractions of the window with y growing downwards, so y = 0 maps to
// the full pixel height and y = 1 to 0. The fraction is already continuous and needs no half-unit
// offset.
Vector2 SdlInput::FromNormalised(float x, float y) const {
    const Vector2Int pixels = _window.PixelSize();
    return {x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y)};
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _loop.Quit();
            break;
        case SDL_MOUSEMOTION:
            // SDL also synthesises mouse events from touches; letting them through would report a
            // finger a second time, as the mouse.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _input.MouseMove(FromWindowUnits(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                const Vector2 position = FromWindowUnits(event.button.x, event.button.y);
                const int button = ToMouseButton(event.button.button);
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    _input.MouseDown(button, position);
                } else {
                    _input.MouseUp(button, position);
                }
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped here because Input does not track held keys and would take
            // each repeat as a new press.
            if (event.key.repeat == 0) {
                _input.KeyDown(ToKeyCode(event.key.keysym.sym));
            }
            break;
        case SDL_WINDOWEVENT:
            // Shown, exposed, resized or restored: whatever is on the screen must be drawn again.
            RedrawMark::Set();
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // The "will" and "did" events lead to the same state; the second changes nothing, since
        // Input emits only on a change.
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            UpdatePause();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            UpdatePause();
            break;
        default:
            break;
    }
}

void SdlInput::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _unfocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _unfocused = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // A phone turned: the covered margins move with it, and the size change publishes them.
            if (const std::optional<SafeAreaInsets> insets = ReadPageSafeArea()) {
                _screen.SetSafeAreaInsets(insets);
            }
            // Asks the window for its pixel size, because the event carries window units, which
            // differ on high-density displays.
            _screen.SetSize(_window.PixelSize());
            _screen.SetDpi(_window.Dpi().value_or(ScreenMetrics::DEFAULT_DPI));
            // Returns rather than breaks: a resize says nothing about the pause flags.
            return;
        default:
            return;
    }
    UpdatePause();
}

// Maps SDL's pair of touch device and finger to a small id, then forwards the step to Input. A
// down of a finger already listed keeps its id, and Input then treats it as a move.
void SdlInput::HandleFinger(const SDL_TouchFingerEvent& event) {
    if (event.touchId == SDL_MOUSE_TOUCHID) {
        return;  // SDL's touch copy of a mouse event; the mouse itself is reported
    }
    const Vector2 position = FromNormalised(event.x, event.y);
    auto found = std::find_if(_fingers.begin(), _fingers.end(), [&event](const Finger& finger) {
        return finger.touch == event.touchId && finger.finger == event.fingerId;
    });
    if (event.type == SDL_FINGERDOWN) {
        if (found == _fingers.end()) {
            // The smallest id no finger on the screen uses, as phones number their touches.
            int id = 0;
            while (
                std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; })) {
                ++id;
            }
            found = _fingers.insert(_fingers.end(), Finger{event.touchId, event.fingerId, id});
        }
        _input.FingerDown(found->id, position);
        return;
    }
    // Reached, for example, by a finger that was still on the glass when a pause cleared the list:
    // its later moves and its lift are dropped until it goes down again.
    if (found == _fingers.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        _input.FingerMove(found->id, position);
    } else {
        // Copied first, because erasing invalidates `found`.
        const int id = found->id;
        _fingers.erase(found);
        _input.FingerUp(id, position);
    }
}

// Any one of the flags is enough to pause, so the causes may overlap: a window that was minimised
// and lost focus stays paused after being restored, until focus returns too.
void SdlInput::UpdatePause() {
    const bool paused = _minimised || _unfocused || _background;
    // Only the step into pause clears the list. It happens before SetPaused, so the list is
    // already empty when Input's subscribers run.
    if (paused && !_input.IsPaused()) {
        // Input lifts held pointers on pause; our finger ids must be free for the next touches too.
        _fingers.clear();
    }
    _input.SetPaused(paused);
}

// Letters, digits and F1 to F12 are consecutive in both SDL's codes and KeyCode, so an offset from
// the first of each run is enough: SDLK_c is 2 past SDLK_a and gives KeyCode::C. Reordering or
// inserting entries within those runs of the enum would break this.
KeyCode SdlInput::ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // The keypad's Enter counts as Return, so game code has one key to ask about.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        default:
            return KeyCode::Unknown;
    }
}

}  // namespace Platform
