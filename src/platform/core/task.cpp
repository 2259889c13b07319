/*
 * Runs game coroutines and decides when a root's frame is destroyed. Start links a root into its
 * scope and resumes it, ResumeTask settles it after a resume, and End destroys suspended roots but
 * only flags running ones.
 */
#include "platform/core/task.h"

#include "platform/core/task_scope.h"

namespace Platform {

void ResumeTask(std::coroutine_handle<TaskPromise> handle) {
    TaskPromise& root = *handle.promise().root;
    ++root.running;
    handle.resume();
    --root.running;
    // Still above zero means an outer ResumeTask of the same root is on the stack, so settling is
    // left to that call.
    if (root.running > 0) {
        return;
    }
    auto rootHandle = std::coroutine_handle<TaskPromise>::from_promise(root);
    if (root.done) {
        // Copied out first, because destroy() frees the promise that holds it.
        std::exception_ptr failure = root.exception;
        rootHandle.destroy();  // also unlinks it from its scope
        if (failure) {
            std::rethrow_exception(failure);
        }
    } else if (root.cancelRequested) {
        rootHandle.destroy();
    }
}

void TaskScope::Start(Task task) {
    Task::Handle handle = task.Release();
    if (!handle) {
        return;
    }
    TaskPromise& promise = handle.promise();
    promise.scheduler = _scheduler;
    promise.root = &promise;
    promise.scopeLink.promise = &promise;
    _tasks.PushBack(promise.scopeLink);
    ResumeTask(handle);
}

void TaskScope::End() {
    while (WaitNode* node = _tasks.Front()) {
        TaskPromise& promise = *static_cast<TaskPromise::ScopeLink*>(node)->promise;
        // Unlinking here lets the loop advance past a running task, whose frame stays alive.
        node->Unlink();
        if (promise.running > 0) {
            promise.cancelRequested = true;
        } else {
            std::coroutine_handle<TaskPromise>::from_promise(promise).destroy();
        }
    }
}

std::size_t TaskScope::Count() const {
    std::size_t count = 0;
    for (WaitNode* node = _tasks.Front(); node != nullptr; node = _tasks.After(*node)) {
        ++count;
    }
    return count;
}

}  // namespace Platform
