#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Platform {

// Lets worker threads (HTTP, disk) hand work to the game thread. Post from any thread; the frame
// loop drains the queue at the start of every frame, on the game thread, in posting order.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before this call; work posted meanwhile waits for the next drain.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
};

}  // namespace Platform
