#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scheduler.h"

namespace Platform {

// The fixed order of one frame. Every subsystem hooks into one phase; within a phase, hooks run in
// the order they were added.
//   1. Input       — work posted by worker threads, then input and UI events
//   2. Update      — per-frame updates: ticks, scene components
//   3. (coroutines waiting for the next frame, for game time or for a condition)
//   4. Tweens      — tweens, then one-shot timers
//   5. LateUpdate  — late per-frame updates
//   6. Render      — drawing and presenting
//   7. EndOfFrame  — end-of-frame coroutine waits, then these hooks (deferred destruction, storage)
enum class FramePhase { Input, Update, Tweens, LateUpdate, Render, EndOfFrame };

class FrameLoop;

// Removes its hook when destroyed.
class FrameHook {
public:
    FrameHook() = default;
    FrameHook(FrameLoop& loop, std::uint64_t id) : _loop(&loop), _id(id) {}
    FrameHook(FrameHook&& other) noexcept;
    FrameHook& operator=(FrameHook&& other) noexcept;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { Reset(); }
    void Reset();

private:
    FrameLoop* _loop = nullptr;
    std::uint64_t _id = 0;
};

class FrameLoop {
public:
    // The delta a headless run uses for every frame.
    static constexpr float FIXED_DELTA = 1.0f / 60.0f;
    // Longest delta a real-time frame reports, so a stall (a breakpoint, a suspended app) does not
    // jump the game forward by minutes.
    static constexpr float MAX_DELTA = 0.25f;
    // Longest a paced loop sleeps after a frame that drew nothing: frame deltas stay true (below
    // MAX_DELTA) and work posted by worker threads waits no longer than this.
    static constexpr double MAX_IDLE_WAIT = 0.2;

    FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    Clock& GetClock() { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }
    MainThreadQueue& GetMainThreadQueue() { return _mainThreadQueue; }

    // The callback receives the frame's scaled delta time.
    [[nodiscard]] FrameHook Add(FramePhase phase, std::function<void(float)> callback);

    // Runs one frame with the given unscaled delta; real time advances by the same amount.
    void Step(float unscaledDelta);

    // Runs frames until Quit() is called or `maxFrames` frames have run. With `fixedStep` every frame
    // is FIXED_DELTA long and runs as fast as the processor allows; otherwise deltas are measured
    // and frames are paced to the clock's target frame rate. In the browser the page's animation
    // frames drive the loop instead, and the call does not return.
    void Run(std::optional<std::int64_t> maxFrames, bool fixedStep);

    // Says that the current frame showed nothing new (the render phase calls it). A paced loop then
    // sleeps past the frame's end, until input arrives, a timer or wait falls due or MAX_IDLE_WAIT
    // passed; a fixed-step loop runs on as before.
    void MarkFrameIdle() { _frameIdle = true; }
    bool FrameIdle() const { return _frameIdle; }
    // Keeps the current frame, idle or not, from being followed by an idle sleep: for input that the
    // window's events do not bring (a scripted finger), whose next step is due in the next frame.
    void StayAwake() { _stayAwake = true; }
    // How an idle loop waits: for at most the given seconds, returning early when input arrives. An
    // empty function (the default) sleeps the whole time.
    void SetIdleWait(std::function<void(double seconds)> wait) { _idleWait = std::move(wait); }
    // Starts the next frame as soon as this one ends, without waiting for its time (a paced loop; a
    // newly loaded scene is then shown at once).
    void StartNextFrameAtOnce() { _nextFrameAtOnce = true; }

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class FrameHook;
    struct Hook {
        std::uint64_t id = 0;
        std::function<void(float)> callback;
        // Cleared when the hook is removed; the callback itself is destroyed only once no phase is
        // running, so a hook may remove itself from inside its own callback.
        bool active = true;
    };
    using SteadyClock = std::chrono::steady_clock;
    // Measures the deltas of a real-time run and counts its frames.
    class Pacer {
    public:
        Pacer(FrameLoop& loop, std::optional<std::int64_t> maxFrames, bool fixedStep);
        // Runs the next frame; false once the run is over.
        bool RunFrame();
        // Whether the run is over (Quit asked for, or the last frame run).
        bool Over() const;
        SteadyClock::time_point FrameStart() const { return _frameStart; }

    private:
        FrameLoop& _loop;
        SteadyClock::time_point _launch;
        SteadyClock::time_point _previous;
        SteadyClock::time_point _frameStart;
        std::optional<std::int64_t> _maxFrames;
        bool _fixedStep;
        std::int64_t _frames = 0;
    };
    void Remove(std::uint64_t id);
    // Erases the hooks removed meanwhile; only while no phase runs.
    void EraseRemovedHooks();
    void RunPhase(FramePhase phase);
    void RunFrame(float unscaledDelta, double realtime);
    // Seconds a paced loop may wait after an idle frame before the next one is needed.
    double IdleSeconds();

    Clock _clock;
    Scheduler _scheduler{_clock};
    MainThreadQueue _mainThreadQueue;
    // A deque, so that a hook added while a callback runs moves no hook (nor the running callback,
    // which std::function may keep inside the hook itself).
    std::array<std::deque<Hook>, 6> _hooks;
    std::uint64_t _nextHookId = 1;
    int _runningPhases = 0;
    bool _hooksRemoved = false;
    bool _quitRequested = false;
    bool _frameIdle = false;
    bool _stayAwake = false;
    bool _nextFrameAtOnce = false;
    std::function<void(double)> _idleWait;
};

}  // namespace Platform
