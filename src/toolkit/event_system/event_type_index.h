#pragma once

#include <atomic>
#include <cstddef>

namespace Tarnel::EventSystem::Detail {

// A small dense number per event type, counted separately for each event base, so a messenger can keep
// its handler lists in a vector indexed by it. Assigned on first use; stable for the run.
template <class TEventBase>
class EventTypeIndex {
public:
    template <class TEventType>
    static std::size_t Of() {
        static const std::size_t index = _next.fetch_add(1, std::memory_order_relaxed);
        return index;
    }

private:
    static inline std::atomic<std::size_t> _next{0};
};

}  // namespace Tarnel::EventSystem::Detail
