/*
 * Maps a tween's linear progress to eased progress, one curve per Ease value. Evaluate answers for
 * the two ends itself and passes only progress strictly between 0 and 1 to EvaluateInside, whose
 * formulas rely on that range. The Out curves are mostly the In curve turned around, 1 - in(1 -
 * t), and the InOut curves join two half-size copies at 0.5. Results can leave 0..1 on the back
 * and elastic curves. Nothing here keeps state.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace Platform {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK_OVERSHOOT = 1.70158f;
// The in-out curve halves each side's height, so a larger overshoot is needed to keep the dip at
// about 10% of the range, as with the plain back curves.
constexpr float BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525f;
// Factor for the sine's argument, which advances by 10 over the tween: one full swing takes 3 of
// those units, 0.3 of the progress.
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;

float PowerIn(float t, float power) {
    return std::pow(t, power);
}
float PowerOut(float t, float power) {
    return 1.0f - std::pow(1.0f - t, power);
}
float PowerInOut(float t, float power) {
    // The factor 2^(power - 1) makes the halves meet: for power 2 at t = 0.5, 2 * 0.25 = 0.5, and
    // the other branch gives 1 - 1 * 0.5.
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) * 0.5f;
}

// Normalised so that it starts at exactly 0 instead of 2^-10, which would make the start jump.
float ExponentialIn(float t) {
    return (std::exp2(10.0f * t) - 1.0f) / 1023.0f;
}

float BounceOut(float t) {
    // STRENGTH is SPAN squared, so the first parabola reaches exactly 1 at t = 1 / SPAN. Each
    // later arc is centred on its own low point and touches 1 at both edges, for example 0.25 +
    // 0.75 in the second; changing one constant alone breaks the joins.
    constexpr float STRENGTH = 7.5625f;
    constexpr float SPAN = 2.75f;
    if (t < 1.0f / SPAN) {
        return STRENGTH * t * t;
    }
    if (t < 2.0f / SPAN) {
        t -= 1.5f / SPAN;
        return STRENGTH * t * t + 0.75f;
    }
    if (t < 2.5f / SPAN) {
        t -= 2.25f / SPAN;
        return STRENGTH * t * t + 0.9375f;
    }
    t -= 2.625f / SPAN;
    return STRENGTH * t * t + 0.984375f;
}

// Needs t within 0..1: beyond 1, for instance, the circular curves would take the root of a
// negative number.
float EvaluateInside(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadraticIn:
            return PowerIn(t, 2.0f);
        case Ease::QuadraticOut:
            return PowerOut(t, 2.0f);
        case Ease::QuadraticInOut:
            return PowerInOut(t, 2.0f);
        case Ease::CubicIn:
            return PowerIn(t, 3.0f);
        case Ease::CubicOut:
            return PowerOut(t, 3.0f);
        case Ease::CubicInOut:
            return PowerInOut(t, 3.0f);
        case Ease::QuarticIn:
            return PowerIn(t, 4.0f);
        case Ease::QuarticOut:
            return PowerOut(t, 4.0f);
        case Ease::QuarticInOut:
            return PowerInOut(t, 4.0f);
        case Ease::QuinticIn:
            return PowerIn(t, 5.0f);
        case Ease::QuinticOut:
            return PowerOut(t, 5.0f);
        case Ease::QuinticInOut:
            return PowerInOut(t, 5.0f);
        case Ease::SineIn:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::SineOut:
            return std::sin(t * PI * 0.5f);
        case Ease::SineInOut:
            return -(std::cos(PI * t) - 1.0f) * 0.5f;
        case Ease::ExponentialIn:
            return ExponentialIn(t);
        case Ease::ExponentialOut:
            return 1.0f - ExponentialIn(1.0f - t);
        case Ease::ExponentialInOut:
            return t < 0.5f ? ExponentialIn(2.0f * t) * 0.5f : 1.0f - ExponentialIn(2.0f - 2.0f * t) * 0.5f;
        case Ease::CircularIn:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::CircularOut:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::CircularInOut: {
            float u = 2.0f * t;
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) * 0.5f
                            : (std::sqrt(1.0f - (2.0f - u) * (2.0f - u)) + 1.0f) * 0.5f;
        }
        case Ease::BackIn:
            return (BACK_OVERSHOOT + 1.0f) * t * t * t - BACK_OVERSHOOT * t * t;
        case Ease::BackOut: {
            float u = t - 1.0f;
            return 1.0f + (BACK_OVERSHOOT + 1.0f) * u * u * u + BACK_OVERSHOOT * u * u;
        }
        case Ease::BackInOut: {
            constexpr float S = BACK_IN_OUT_OVERSHOOT;
            float u = 2.0f * t;
            if (t < 0.5f) {
                return u * u * ((S + 1.0f) * u - S) * 0.5f;
            }
            // Moves u from 1..2 to -1..0, so the second half ends at u = 0 with value 1.
            u -= 2.0f;
            return (u * u * ((S + 1.0f) * u + S) + 2.0f) * 0.5f;
        }
        case Ease::ElasticIn:
            // The offset 10.75 puts the sine at -1 when t is 1, so the curve arrives at 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC_PERIOD);
        case Ease::ElasticOut:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC_PERIOD) + 1.0f;
        case Ease::ElasticInOut: {
            float phase = std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD);
            return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * phase * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * phase * 0.5f + 1.0f;
        }
        case Ease::BounceIn:
            return 1.0f - BounceOut(1.0f - t);
        case Ease::BounceOut:
            return BounceOut(t);
        case Ease::BounceInOut:
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + BounceOut(2.0f * t - 1.0f)) * 0.5f;
    }
    // A value without a case is treated as linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float progress) {
    // The ends are pinned so that a finished tween sits exactly on its target, whatever rounding the
    // curve's formula does there.
    if (!(progress > 0.0f)) {
        // The negated test also catches NaN, which progress <= 0 would let through to the
        // formulas.
        return 0.0f;
    }
    if (progress >= 1.0f) {
        return 1.0f;
    }
    return EvaluateInside(ease, progress);
}

}  // namespace Platform
