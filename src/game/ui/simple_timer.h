#pragma once

#include <optional>

#include "platform/core/clock.h"

namespace Game::Misc {

// An interval timer that is only polled: after Start it runs until RefreshTime finds that more than
// the interval has passed on the game clock, then stays elapsed and stopped until the next Start.
class SimpleTimer {
public:
    // Starts the timer at once with `interval` seconds (0 when none is given). The clock must outlive
    // the timer.
    explicit SimpleTimer(const Platform::Clock& clock, std::optional<float> interval = std::nullopt);

    bool IsRunning() const { return _isRunning; }
    bool TimeElapsed() const { return _timeElapsed; }

    // Restarts from now, taking a new interval if one is given, otherwise keeping the current one.
    void Start(std::optional<float> interval = std::nullopt);
    // Updates TimeElapsed and IsRunning from the game clock; elapsed means strictly more than the
    // interval has passed. Nothing changes while the timer is not running.
    void RefreshTime();
    // Stops the timer as if it had elapsed.
    void Stop();

private:
    const Platform::Clock* _clock;
    bool _isRunning = false;
    bool _timeElapsed = false;
    // Game time is kept in double precision so that long sessions do not blur the interval.
    double _startTime = 0.0;
    float _interval = 0.0f;
};

}  // namespace Game::Misc
