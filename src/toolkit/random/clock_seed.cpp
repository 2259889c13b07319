#include "toolkit/random/clock_seed.h"

#include <ctime>

namespace Tarnel {

std::int64_t ClockSeed::LocalTimeTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);  // this standard library has no time-zone database yet
    return TicksFromUnixTime(std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()),
                             std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace Tarnel
