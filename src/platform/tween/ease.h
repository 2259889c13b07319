#pragma once

#include <array>

namespace Platform {

// The easing curves a tween can follow. Every curve maps progress 0 to 0 and 1 to 1 exactly; the
// back and elastic curves overshoot in between.
enum class Ease {
    Linear,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    CircularIn,
    CircularOut,
    CircularInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

inline constexpr std::array<Ease, 31> ALL_EASES{
    Ease::Linear,      Ease::QuadraticIn,   Ease::QuadraticOut,   Ease::QuadraticInOut,   Ease::CubicIn,
    Ease::CubicOut,    Ease::CubicInOut,    Ease::QuarticIn,      Ease::QuarticOut,       Ease::QuarticInOut,
    Ease::QuinticIn,   Ease::QuinticOut,    Ease::QuinticInOut,   Ease::SineIn,           Ease::SineOut,
    Ease::SineInOut,   Ease::ExponentialIn, Ease::ExponentialOut, Ease::ExponentialInOut, Ease::CircularIn,
    Ease::CircularOut, Ease::CircularInOut, Ease::BackIn,         Ease::BackOut,          Ease::BackInOut,
    Ease::ElasticIn,   Ease::ElasticOut,    Ease::ElasticInOut,   Ease::BounceIn,         Ease::BounceOut,
    Ease::BounceInOut,
};

// The eased fraction for `progress`, which is clamped to 0..1 first.
float Evaluate(Ease ease, float progress);

}  // namespace Platform
