/*
 * Measures an interval by comparing the clock with a stored start time, so the passing of time is
 * noticed only when Start or RefreshTime runs.
 */
#include "game/ui/simple_timer.h"

namespace Game::Misc {

SimpleTimer::SimpleTimer(const Platform::Clock& clock, std::optional<float> interval) : _clock(&clock) {
    Start(interval);
}

void SimpleTimer::Start(std::optional<float> interval) {
    if (interval.has_value()) {
        _interval = *interval;
    }
    _startTime = _clock->Time();
    _isRunning = true;
    // Clears an elapsed flag left by the previous run.
    RefreshTime();
}

void SimpleTimer::RefreshTime() {
    if (!_isRunning) {
        return;
    }
    const bool elapsed = static_cast<double>(_interval) < _clock->Time() - _startTime;
    _timeElapsed = elapsed;
    _isRunning = !elapsed;
}

void SimpleTimer::Stop() {
    _isRunning = false;
    _timeElapsed = true;
}

}  // namespace Game::Misc
