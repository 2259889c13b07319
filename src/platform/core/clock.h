#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Platform {

// The one source of time for the game. The frame loop advances it once per frame; tests drive it
// directly. Game time is the sum of scaled frame deltas, real time is unscaled time since launch,
// and the wall clocks read the system clock unless a test replaces it.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using WallClockSource = std::function<TimePoint()>;

    static constexpr int DEFAULT_TARGET_FRAME_RATE = 60;

    Clock();

    // Scaled seconds of the current frame.
    float DeltaTime() const { return _deltaTime; }
    // Seconds of the current frame before the time scale was applied.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Game time: the sum of all scaled frame deltas so far.
    double Time() const { return _time; }
    // Unscaled seconds since launch, as the frame loop measured them at the start of this frame.
    double RealtimeSinceStartup() const { return _realtimeSinceStartup; }
    // Frames begun so far; the first frame is frame 1.
    std::int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);

    // While paused (the application is hidden), frames have a delta of zero: game time, tweens and
    // timers stand still, as on a phone; real time since launch and the wall clocks go on.
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }

    // Frames per second the loop paces itself to; 0 or less means as fast as possible.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    TimePoint UtcNow() const;
    // Offset of the local time zone from UTC at the given instant.
    std::chrono::seconds LocalUtcOffset(TimePoint at) const;
    // Local wall-clock time as an instant shifted by the local offset (for calendar arithmetic).
    TimePoint LocalNow() const;

    // Starts a new frame: the frame loop passes the measured unscaled delta and time since launch.
    void BeginFrame(float unscaledDeltaTime, double realtimeSinceStartup);

    // Tests replace the wall clock and the time zone; production code never calls these.
    void SetWallClock(WallClockSource source) { _wallClock = std::move(source); }
    void SetFixedUtcOffset(std::chrono::seconds offset);

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _realtimeSinceStartup = 0.0;
    std::int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    bool _paused = false;
    int _targetFrameRate = DEFAULT_TARGET_FRAME_RATE;
    WallClockSource _wallClock;
    bool _hasFixedUtcOffset = false;
    std::chrono::seconds _fixedUtcOffset{0};
};

}  // namespace Platform
