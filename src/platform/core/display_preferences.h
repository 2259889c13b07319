#pragma once

namespace Platform {

// The player's reading and motion preferences, which every label, tween and particle effect of the
// run follows: a scale on every text's size ("Large text") and whether motion is cut short ("Reduce
// motion"). Process-wide like the redraw mark; the game sets them from its stored settings at start
// and puts the defaults back when it ends. Game thread only.
class DisplayPreferences {
public:
    static constexpr float NORMAL_TEXT_SCALE = 1.0f;
    static constexpr float LARGE_TEXT_SCALE = 1.25f;
    // What reduced motion leaves of a tween's or a particle's time.
    static constexpr float REDUCED_MOTION_TIME_SCALE = 0.25f;

    // Every text's size is multiplied by this. Throws std::invalid_argument for a scale that is not
    // positive; a change marks the screen for redrawing.
    static float TextScale() { return _textScale; }
    static void SetTextScale(float scale);

    // Tweens, particles and animation clips take REDUCED_MOTION_TIME_SCALE of their time while this is on.
    static bool ReduceMotion() { return _reduceMotion; }
    static void SetReduceMotion(bool reduce) { _reduceMotion = reduce; }
    // The time a motion of `seconds` takes under the current preference.
    static float MotionTime(float seconds) {
        return _reduceMotion ? seconds * REDUCED_MOTION_TIME_SCALE : seconds;
    }
    // How many times faster than authored a motion that starts now plays (an animation clip's clock).
    static float MotionPace() { return _reduceMotion ? 1.0f / REDUCED_MOTION_TIME_SCALE : 1.0f; }

    // Back to normal text and full motion.
    static void Reset();

private:
    static inline float _textScale = NORMAL_TEXT_SCALE;
    static inline bool _reduceMotion = false;
};

}  // namespace Platform
