#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/coroutine.h"
#include "platform/core/task.h"
#include "platform/core/wait_list.h"

namespace Platform {

// A coroutine suspended until the scheduler finds it ready. Lives inside the coroutine frame, so
// destroying the coroutine removes it from the scheduler.
class FrameWait : public WaitNode {
public:
    // Called once per frame in the coroutine phase; true resumes the coroutine.
    virtual bool Poll(const Clock& clock) = 0;
    // Game seconds this wait still needs when it only waits for time to pass; a negative value when it
    // must be polled every frame (a condition, the next frame).
    virtual double GameSecondsLeft() const { return -1.0; }

    std::coroutine_handle<TaskPromise> handle;
    std::int64_t registeredFrame = 0;
};

class TimerHandle;

// Steps the game's coroutines and one-shot timers on the game thread, in the frame loop's order:
// frame waits (next frame, game seconds, conditions) in RunFrameWaits, timers in RunTimers, and
// end-of-frame waits in RunEndOfFrameWaits.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(&clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    const Clock& GetClock() const { return *_clock; }

    void AddFrameWait(FrameWait& wait);
    void AddEndOfFrameWait(FrameWait& wait);

    // Resumes every frame wait registered before this frame whose condition holds.
    void RunFrameWaits();
    // Resumes every end-of-frame wait registered before this call.
    void RunEndOfFrameWaits();

    enum class TimeKind { Game, Realtime };

    // Calls `callback` once, in the timer phase of the first frame at which `seconds` of the given
    // time have passed since now. Destroying or cancelling the handle cancels the timer.
    [[nodiscard]] TimerHandle After(double seconds, std::function<void()> callback,
                                    TimeKind kind = TimeKind::Game);
    // Calls `callback` once, in the timer phase `frames` frames from now (1 = next frame).
    [[nodiscard]] TimerHandle AfterFrames(std::int64_t frames, std::function<void()> callback);
    // Fires the timers that are due, in the order they were created.
    void RunTimers();

    std::size_t PendingTimers() const;

    // Real seconds the game can go without a frame before a timer or a wait falls due: 0 when one needs
    // the next frame (a frame-counted timer, a next-frame wait, a polled condition), at most `limit`.
    double SecondsUntilDue(double limit) const;

private:
    friend class TimerHandle;
    struct Timer {
        std::uint64_t id = 0;
        TimeKind kind = TimeKind::Game;
        bool byFrames = false;
        double due = 0.0;
        std::int64_t dueFrame = 0;
        std::function<void()> callback;
    };
    void Cancel(std::uint64_t id);
    bool IsDue(const Timer& timer) const;
    static void RunBatch(WaitList& waiting, const Clock& clock, bool pollFirst);

    const Clock* _clock;
    WaitList _frameWaits;
    WaitList _endOfFrameWaits;
    std::vector<Timer> _timers;
    std::vector<Timer> _dueTimers;
    std::uint64_t _nextTimerId = 1;
};

// Cancels its timer when destroyed, unless the timer already fired.
class TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(Scheduler& scheduler, std::uint64_t id) : _scheduler(&scheduler), _id(id) {}
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { Cancel(); }

    void Cancel();

private:
    Scheduler* _scheduler = nullptr;
    std::uint64_t _id = 0;
};

}  // namespace Platform
