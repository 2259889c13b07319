#include "platform/tween/tween.h"

#include <utility>

#include <glm/common.hpp>

namespace Platform {
namespace {

// Frame deltas are floats; a sum of them may land a hair short of the duration it should reach
// exactly (15 frames of 1/60 s for a 0.25 s flight).
constexpr double TIME_TOLERANCE = 1e-6;

Vector3 Read(const Transform& target, TweenProperty property) {
    switch (property) {
        case TweenProperty::Position:
            return target.Position();
        case TweenProperty::LocalPosition:
            return target.LocalPosition();
        case TweenProperty::LocalScale:
            return target.LocalScale();
    }
    return Vector3{0.0f};
}

}  // namespace

Tween::Tween(Transform& target, TweenProperty property, const Vector3& end, float duration, Ease ease)
    : _target(&target),
      _property(property),
      _start(Read(target, property)),
      _end(end),
      _duration(duration),
      _ease(ease) {}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::From(const Vector3& start) {
    _start = start;
    if (IsActive()) {
        float progress =
            _duration > 0.0f ? static_cast<float>(_elapsed / static_cast<double>(_duration)) : 0.0f;
        Apply(glm::mix(_start, _end, Evaluate(_ease, progress)));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsRunning()) {
        return;
    }
    if (complete && _target) {
        Complete();
    } else {
        _state = State::Killed;
    }
}

bool Tween::IsActive() const {
    return IsRunning() && static_cast<bool>(_target);
}

void Tween::Advance(double deltaTime) {
    _elapsed += deltaTime;
    if (_elapsed + TIME_TOLERANCE >= static_cast<double>(_duration)) {
        Complete();
        return;
    }
    float progress = static_cast<float>(_elapsed / static_cast<double>(_duration));
    Apply(glm::mix(_start, _end, Evaluate(_ease, progress)));
}

void Tween::Apply(const Vector3& value) {
    Transform& target = *_target;
    switch (_property) {
        case TweenProperty::Position:
            target.SetPosition(value);
            break;
        case TweenProperty::LocalPosition:
            target.SetLocalPosition(value);
            break;
        case TweenProperty::LocalScale:
            target.SetLocalScale(value);
            break;
    }
}

void Tween::Complete() {
    Apply(_end);
    _state = State::Completed;
    // The callback or a resumed coroutine may kill, make or await other tweens, or even step the
    // manager; this tween stays alive until it has returned from here.
    struct Busy {
        bool& flag;
        explicit Busy(bool& completing) : flag(completing) { flag = true; }
        ~Busy() { flag = false; }
    } busy{_completing};
    if (_onComplete) {
        std::function<void()> callback = std::move(_onComplete);
        _onComplete = nullptr;
        callback();
    }
    _completion.Complete();
}

}  // namespace Platform
