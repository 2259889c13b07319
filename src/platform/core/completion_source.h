#pragma once

#include "platform/core/task.h"
#include "platform/core/wait_list.h"

namespace Platform {

// Something that finishes once (a tween, a load): coroutines await it with `co_await source`.
// Completing resumes the waiting coroutines at once, in the order they began to wait; awaiting a
// completed source does not suspend. A source destroyed before completing leaves its waiters
// suspended until their scope ends.
class CompletionSource {
public:
    CompletionSource() = default;
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;

    bool IsCompleted() const { return _completed; }
    void Complete();
    // Makes the source awaitable again (for objects that are reused, such as pooled tweens).
    void Reset() { _completed = false; }

    class Awaiter final : public WaitNode {
    public:
        explicit Awaiter(CompletionSource& source) : _source(&source) {}
        bool await_ready() const noexcept { return _source->_completed; }
        void await_suspend(std::coroutine_handle<TaskPromise> coroutine) {
            _handle = coroutine;
            _source->_waiters.PushBack(*this);
        }
        void await_resume() const noexcept {}

    private:
        friend class CompletionSource;
        CompletionSource* _source;
        std::coroutine_handle<TaskPromise> _handle;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    WaitList _waiters;
    bool _completed = false;
};

}  // namespace Platform
