#pragma once

#include <cstddef>

#include "platform/core/task.h"

namespace Platform {

// Owns the coroutines started in it. Ending the scope (or destroying it) destroys every suspended
// coroutine without resuming it, so nothing runs against objects that went away with the scope.
class TaskScope {
public:
    explicit TaskScope(Scheduler& scheduler) : _scheduler(&scheduler) {}
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { End(); }

    // Runs the task at once up to its first suspension; the scope keeps it until it finishes.
    // A failure before that suspension propagates to the caller.
    void Start(Task task);

    // Destroys every suspended task of the scope. A task that is running right now (the caller is
    // inside it) is destroyed as soon as it suspends. The scope may be used again afterwards.
    void End();

    // Number of tasks still owned (started and not finished).
    std::size_t Count() const;

    Scheduler& GetScheduler() const { return *_scheduler; }

private:
    Scheduler* _scheduler;
    WaitList _tasks;
};

}  // namespace Platform
