#pragma once

#include <algorithm>
#include <functional>

#include "platform/core/scheduler.h"

// Awaitables for game coroutines (Task). Each suspends the coroutine in the scheduler it was
// started with; they are only usable inside a Task.
namespace Platform {

namespace Detail {
template <typename Derived>
class FrameAwaiterBase : public FrameWait {
public:
    bool await_suspend(std::coroutine_handle<TaskPromise> coroutine) {
        handle = coroutine;
        Scheduler& scheduler = *coroutine.promise().scheduler;
        registeredFrame = scheduler.GetClock().FrameCount();
        static_cast<Derived*>(this)->Register(scheduler);
        return true;
    }
    void await_resume() const noexcept {}
};
}  // namespace Detail

// Resumes in the coroutine phase of the next frame.
class NextFrame final : public Detail::FrameAwaiterBase<NextFrame> {
public:
    bool await_ready() const noexcept { return false; }
    bool Poll(const Clock& clock) override { return clock.FrameCount() > registeredFrame; }
    void Register(Scheduler& scheduler) { scheduler.AddFrameWait(*this); }
};

// Resumes once `seconds` of game time have passed, counted frame by frame from the next frame.
class WaitSeconds final : public Detail::FrameAwaiterBase<WaitSeconds> {
public:
    explicit WaitSeconds(double seconds) : _seconds(seconds) {}
    bool await_ready() const noexcept { return _seconds <= 0.0; }
    bool Poll(const Clock& clock) override {
        if (clock.FrameCount() <= registeredFrame) {
            return false;
        }
        _elapsed += clock.DeltaTime();
        return _elapsed >= _seconds;
    }
    double GameSecondsLeft() const override { return std::max(0.0, _seconds - _elapsed); }
    void Register(Scheduler& scheduler) { scheduler.AddFrameWait(*this); }

private:
    double _seconds;
    double _elapsed = 0.0;
};

// Resumes at the first frame at which the condition holds; tested once per frame. A condition that
// holds already does not suspend.
class WaitUntil final : public Detail::FrameAwaiterBase<WaitUntil> {
public:
    explicit WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool await_ready() const { return _condition(); }
    bool Poll(const Clock&) override { return _condition(); }
    void Register(Scheduler& scheduler) { scheduler.AddFrameWait(*this); }

private:
    std::function<bool()> _condition;
};

// Resumes at the end of the current frame, after rendering.
class EndOfFrame final : public Detail::FrameAwaiterBase<EndOfFrame> {
public:
    bool await_ready() const noexcept { return false; }
    bool Poll(const Clock&) override { return true; }
    void Register(Scheduler& scheduler) { scheduler.AddEndOfFrameWait(*this); }
};

}  // namespace Platform
