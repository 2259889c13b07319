/*
 * Advances game time once per frame and answers wall-clock queries, either from the system or from
 * the replacements that were set.
 */
#include "platform/core/clock.h"

#include <ctime>
#include <stdexcept>

namespace Platform {

Clock::Clock() : _wallClock([] { return std::chrono::system_clock::now(); }) {}

void Clock::SetTimeScale(float scale) {
    // The negated comparison also rejects NaN, which would otherwise spread into _time for good.
    if (!(scale >= 0.0f)) {
        throw std::invalid_argument("Clock::SetTimeScale: the time scale must be zero or positive");
    }
    _timeScale = scale;
}

Clock::TimePoint Clock::UtcNow() const {
    return _wallClock();
}

std::chrono::seconds Clock::LocalUtcOffset(TimePoint at) const {
    if (_hasFixedUtcOffset) {
        return _fixedUtcOffset;
    }
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC and includes daylight saving in force at that instant.
    return std::chrono::seconds(local.tm_gmtoff);
}

Clock::TimePoint Clock::LocalNow() const {
    TimePoint now = UtcNow();
    return now + LocalUtcOffset(now);
}

void Clock::BeginFrame(float unscaledDeltaTime, double realtimeSinceStartup) {
    // Zeroed before scaling, so a pause stops both deltas while the frame count still rises.
    // Unpaused, 0.02 s at scale 0.5 adds 0.01 to _time.
    _unscaledDeltaTime = _paused ? 0.0f : unscaledDeltaTime;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    _realtimeSinceStartup = realtimeSinceStartup;
    ++_frameCount;
}

void Clock::SetFixedUtcOffset(std::chrono::seconds offset) {
    _hasFixedUtcOffset = true;
    _fixedUtcOffset = offset;
}

}  // namespace Platform
