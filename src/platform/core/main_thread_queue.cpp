/*
 * Posting and swapping share the lock, but Drain runs the work unlocked, so work may call Post and
 * other threads are not held up.
 */
#include "platform/core/main_thread_queue.h"

namespace Platform {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        _running.swap(_pending);
    }
    for (auto& work : _running) {
        work();
    }
    _running.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

}  // namespace Platform
