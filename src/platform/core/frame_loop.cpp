/*
 * Keeps callbacks in one list per phase and runs them in a fixed order, with the main-thread
 * queue, coroutine waits and timers slotted in between. Add returns a FrameHook whose Reset comes
 * back through Remove, which only marks the hook while a phase is running and leaves the erasing
 * until none is. Step drives a single frame by hand; Run goes through a Pacer, which measures time
 * and decides when the run ends. Hooks hold a plain pointer to the loop, so the loop must outlive
 * them.
 */
#include "platform/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform {

FrameHook::FrameHook(FrameHook&& other) noexcept
    : _loop(std::exchange(other._loop, nullptr)), _id(std::exchange(other._id, 0)) {}

FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
    if (this != &other) {
        // The hook held so far goes first; otherwise its id would be lost and its callback would
        // keep running.
        Reset();
        _loop = std::exchange(other._loop, nullptr);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void FrameHook::Reset() {
    if (_loop != nullptr) {
        _loop->Remove(_id);
        _loop = nullptr;
    }
}

FrameLoop::FrameLoop() = default;

FrameHook FrameLoop::Add(FramePhase phase, std::function<void(float)> callback) {
    // Ids are unique across the phases, so Remove needs no phase to find a hook.
    std::uint64_t id = _nextHookId++;
    _hooks[static_cast<std::size_t>(phase)].push_back(Hook{id, std::move(callback)});
    return FrameHook(*this, id);
}

void FrameLoop::Remove(std::uint64_t id) {
    for (auto& phaseHooks : _hooks) {
        for (Hook& hook : phaseHooks) {
            if (hook.id == id) {
                hook.active = false;  // erased once no phase is walking the lists
                _hooksRemoved = true;
            }
        }
    }
    // Inside a callback the erasing is left to the outermost RunPhase: doing it here would shift
    // the deque under that walk's index and could destroy the running callback.
    if (_runningPhases == 0) {
        EraseRemovedHooks();
    }
}

void FrameLoop::EraseRemovedHooks() {
    if (!_hooksRemoved) {
        return;
    }
    _hooksRemoved = false;
    // Moved out first: a callback's destructor may remove further hooks.
    std::vector<Hook> removed;
    for (auto& phaseHooks : _hooks) {
        for (Hook& hook : phaseHooks) {
            if (!hook.active) {
                removed.push_back(std::move(hook));
            }
        }
        std::erase_if(phaseHooks, [](const Hook& hook) { return !hook.active; });
    }
}

void FrameLoop::RunPhase(FramePhase phase) {
    auto& phaseHooks = _hooks[static_cast<std::size_t>(phase)];
    ++_runningPhases;
    // A destructor does this so that an exception cannot leave the count raised. When a callback
    // calls Step, the count goes to 2 and back to 1, and erasing still waits for the outer phase.
    struct Leave {
        FrameLoop& loop;
        ~Leave() {
            if (--loop._runningPhases == 0) {
                loop.EraseRemovedHooks();
            }
        }
    } leave{*this};
    // Hooks added during the phase run from the next frame on.
    std::size_t count = phaseHooks.size();
    float delta = _clock.DeltaTime();
    for (std::size_t i = 0; i < count; ++i) {
        if (phaseHooks[i].active && phaseHooks[i].callback) {
            phaseHooks[i].callback(delta);
        }
    }
}

void FrameLoop::RunFrame(float unscaledDelta, double realtime) {
    // Cleared before anything runs, so the marks describe this frame alone.
    _frameIdle = false;
    _stayAwake = false;
    _clock.BeginFrame(unscaledDelta, realtime);
    _mainThreadQueue.Drain();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Update);
    _scheduler.RunFrameWaits();
    RunPhase(FramePhase::Tweens);
    _scheduler.RunTimers();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Render);
    _scheduler.RunEndOfFrameWaits();
    RunPhase(FramePhase::EndOfFrame);
}

// Zero means normal pacing: the frame drew something, or something already waits for the next one.
double FrameLoop::IdleSeconds() {
    if (!_frameIdle || _stayAwake || _quitRequested || !_mainThreadQueue.Empty()) {
        return 0.0;
    }
    return _scheduler.SecondsUntilDue(MAX_IDLE_WAIT);
}

void FrameLoop::Step(float unscaledDelta) {
    RunFrame(unscaledDelta, _clock.RealtimeSinceStartup() + unscaledDelta);
}

// The launch point is set back by the real time already on the clock, so real time continues
// without a jump: with 5 s on the clock, the first frame is given about 5 s, not 0.
FrameLoop::Pacer::Pacer(FrameLoop& loop, std::optional<std::int64_t> maxFrames, bool fixedStep)
    : _loop(loop),
      _launch(SteadyClock::now() - std::chrono::duration_cast<SteadyClock::duration>(
                                       std::chrono::duration<double>(loop._clock.RealtimeSinceStartup()))),
      _previous(SteadyClock::now()),
      _maxFrames(maxFrames),
      _fixedStep(fixedStep) {}

bool FrameLoop::Pacer::Over() const {
    return _loop._quitRequested || (_maxFrames && _frames >= *_maxFrames);
}

bool FrameLoop::Pacer::RunFrame() {
    if (Over()) {
        return false;
    }
    _frameStart = SteadyClock::now();
    double realtime = std::chrono::duration<double>(_frameStart - _launch).count();
    // Only the delta is capped. After a 10 s stall the frame gets a delta of 0.25 s, while the
    // real time passed along moves on the full 10 s.
    float delta = _fixedStep
                      ? FIXED_DELTA
                      : std::min(MAX_DELTA, std::chrono::duration<float>(_frameStart - _previous).count());
    _previous = _frameStart;
    _loop.RunFrame(delta, realtime);
    ++_frames;
    return true;
}

#ifdef __EMSCRIPTEN__

// The browser owns the loop: one frame per animation frame, at the display's rate. Like a phone's
// own loop this never returns; the page lives on after main, and the pause stream saves the game.
void FrameLoop::Run(std::optional<std::int64_t> maxFrames, bool fixedStep) {
    // Static because the last argument below makes Emscripten leave this function by unwinding the
    // stack, while the browser goes on calling with this pointer.
    static std::optional<Pacer> pacer;
    pacer.emplace(*this, maxFrames, fixedStep);
    emscripten_set_main_loop_arg(
        [](void* state) {
            if (!static_cast<Pacer*>(state)->RunFrame()) {
                emscripten_cancel_main_loop();
            }
        },
        &*pacer, 0, 1);
}

#else

void FrameLoop::Run(std::optional<std::int64_t> maxFrames, bool fixedStep) {
    Pacer pacer(*this, maxFrames, fixedStep);
    // A request made before the run has no frame to follow, so it is dropped.
    _nextFrameAtOnce = false;
    while (pacer.RunFrame()) {
        // The last frame ends the run at once: pacing it would only delay the shut-down.
        const bool atOnce = std::exchange(_nextFrameAtOnce, false);
        if (!pacer.Over() && !fixedStep && !atOnce && _clock.TargetFrameRate() > 0) {
            auto frameLength = std::chrono::duration<double>(1.0 / _clock.TargetFrameRate());
            const SteadyClock::time_point frameEnd =
                pacer.FrameStart() + std::chrono::duration_cast<SteadyClock::duration>(frameLength);
            // The idle time counts from the frame's start, so time already spent is taken off: 0.2
            // s idle after 5 ms of work leaves a wait of 0.195 s.
            if (const double idle = IdleSeconds(); idle > frameLength.count()) {
                const double left =
                    idle - std::chrono::duration<double>(SteadyClock::now() - pacer.FrameStart()).count();
                if (left > 0.0 && _idleWait) {
                    _idleWait(left);
                } else if (left > 0.0) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(left));
                }
            }
            // Returns at once after a full idle wait, but holds the frame rate when input cut that
            // wait short.
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

#endif

}  // namespace Platform
