/*
 * Checks Evaluate, which turns an Ease and a progress into an eased value. The ends and the
 * clamping are tested for each curve in ALL_EASES, inner points come from a table of known values,
 * and curves that leave the 0..1 range are scanned for their lowest or highest value.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Platform {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (Ease ease : ALL_EASES) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // No jump just inside the ends.
        EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 0.02f);
        // The tolerance has to leave room for steep curves: at 1e-4 a circular ease-out is already
        // at sqrt(1 - 0.9999²), about 0.014.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
        // Progress outside 0..1 (and garbage) is clamped.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN compares false with every number, so a plain min/max clamp could let it through; it
        // has to count as the start.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTest, KnownValuesInside) {
    struct Case {
        Ease ease;
        float progress;
        float expected;
    };
    // The expected values follow from the formulas, for example QuarticOut at 0.5 is 1 - 0.5⁴ =
    // 0.9375. BounceOut first touches 1 at 1/2.75, long before its end.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::QuadraticIn, 0.5f, 0.25f},
        {Ease::QuadraticOut, 0.5f, 0.75f},
        {Ease::QuadraticInOut, 0.25f, 0.125f},
        {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::CubicOut, 0.5f, 0.875f},
        {Ease::QuarticOut, 0.5f, 0.9375f},
        {Ease::QuinticIn, 0.5f, 0.03125f},
        {Ease::SineOut, 0.5f, std::sqrt(0.5f)},
        {Ease::CircularOut, 0.5f, std::sqrt(0.75f)},
        {Ease::BounceOut, 1.0f / 2.75f, 1.0f},
        // The in-out curves pass through the middle.
        {Ease::QuadraticInOut, 0.5f, 0.5f},
        {Ease::CubicInOut, 0.5f, 0.5f},
        {Ease::QuarticInOut, 0.5f, 0.5f},
        {Ease::QuinticInOut, 0.5f, 0.5f},
        {Ease::SineInOut, 0.5f, 0.5f},
        {Ease::ExponentialInOut, 0.5f, 0.5f},
        {Ease::CircularInOut, 0.5f, 0.5f},
        {Ease::BackInOut, 0.5f, 0.5f},
        {Ease::ElasticInOut, 0.5f, 0.5f},
        {Ease::BounceInOut, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.progress), c.expected, 1e-4f);
    }
}

TEST(EaseTest, ElasticInWaitsThenSwingsBelowZeroBeforeSnappingToOne) {
    float minimum = 0.0f;
    float minimumAt = 0.0f;
    float maximumBeforeEnd = 0.0f;
    // Stops at 0.999: progress 1 gives exactly 1, which would break the check that the maximum
    // before the end stays below 1.
    for (int i = 1; i < 1000; ++i) {
        float t = static_cast<float>(i) / 1000.0f;
        float value = Evaluate(Ease::ElasticIn, t);
        if (t <= 0.5f) {
            EXPECT_LT(std::abs(value), 0.05f) << "at " << t;
        }
        if (value < minimum) {
            minimum = value;
            minimumAt = t;
        }
        maximumBeforeEnd = std::max(maximumBeforeEnd, value);
    }
    EXPECT_LT(minimum, -0.25f);
    EXPECT_GT(minimum, -0.4f);
    EXPECT_GT(minimumAt, 0.8f);
    EXPECT_LT(minimumAt, 0.95f);
    EXPECT_LT(maximumBeforeEnd, 1.0f);
    EXPECT_GT(maximumBeforeEnd, 0.9f);
}

TEST(EaseTest, BackAndElasticOutOvershootTheEnd) {
    float backPeak = 0.0f;
    float elasticPeak = 0.0f;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        backPeak = std::max(backPeak, Evaluate(Ease::BackOut, t));
        elasticPeak = std::max(elasticPeak, Evaluate(Ease::ElasticOut, t));
    }
    // BackOut goes about 10% past its target; the 0.01 sampling step is fine enough to find that
    // peak within the tolerance.
    EXPECT_NEAR(backPeak, 1.1f, 0.01f);
    EXPECT_GT(elasticPeak, 1.3f);
}

}  // namespace
}  // namespace Platform
