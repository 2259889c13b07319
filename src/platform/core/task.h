#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine.h"
#include "platform/core/wait_list.h"

namespace Platform {

class Scheduler;
class TaskScope;

// The promise of every game coroutine. A root task is owned by the scope that started it; a child
// task (awaited with co_await) is owned by the Task object in its parent's frame.
struct TaskPromise {
    class Task get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> handle) noexcept {
                TaskPromise& promise = handle.promise();
                if (promise.continuation) {
                    return promise.continuation;
                }
                promise.done = true;  // a root: whoever resumed it destroys the frame
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        return FinalAwaiter{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    Scheduler* scheduler = nullptr;
    TaskPromise* root = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    // Kept by root tasks only.
    struct ScopeLink final : WaitNode {
        TaskPromise* promise = nullptr;
    } scopeLink;
    int running = 0;
    bool done = false;
    bool cancelRequested = false;
};

// A lazily started coroutine. Give it to TaskScope::Start to run it on its own, or co_await it from
// another task to run it as a step of that task.
class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise;
    using Handle = std::coroutine_handle<TaskPromise>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a task runs it to completion as part of the awaiting task; its failure is rethrown.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        TaskPromise& child = _handle.promise();
        child.continuation = parent;
        child.root = parent.promise().root;
        child.scheduler = parent.promise().scheduler;
        return _handle;
    }
    void await_resume() const {
        if (_handle && _handle.promise().exception) {
            std::rethrow_exception(_handle.promise().exception);
        }
    }

    // Hands the coroutine over to a scope; the Task is empty afterwards.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

inline Task TaskPromise::get_return_object() noexcept {
    return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

// Resumes a suspended game coroutine and settles its root afterwards: a finished root is destroyed
// and its failure rethrown; a root whose scope ended while it ran is destroyed at its suspension.
void ResumeTask(std::coroutine_handle<TaskPromise> handle);

}  // namespace Platform
