#pragma once

#include <functional>

#include "platform/core/completion_source.h"
#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"

namespace Platform {

class TweenManager;

// What a tween drives on its transform.
enum class TweenProperty { Position, LocalPosition, LocalScale };

// One running animation of a transform's position or scale, made and owned by a TweenManager; the
// manager frees it once it has finished or was killed, so keep an ObjectRef<Tween> to hold on to it
// past the current frame. Await it from a game coroutine with `co_await tween`: the coroutine resumes
// when the tween completes, right after the completion callback. A tween that is killed without
// completing (by Kill or because its transform was destroyed) never resumes its waiters; they end with
// their scope.
class Tween final : public Trackable {
public:
    // Made by TweenManager; the start value is the property's value at this moment.
    Tween(Transform& target, TweenProperty property, const Vector3& end, float duration, Ease ease);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween() = default;

    // Sets the callback run once, on the game thread, when the tween reaches its end (replaces an
    // earlier one). Returns the tween for chaining.
    Tween& OnComplete(std::function<void()> callback);
    // Starts from `start` instead of the value the property had when the tween was made, and puts the
    // property there at once (a pop-up that grows from zero). Returns the tween for chaining.
    Tween& From(const Vector3& start);

    // Stops the tween. With `complete`, the property jumps to the end value and the tween completes
    // at once (callback, then waiters); without, it just stops where it is. Nothing happens if it has
    // already finished; a tween whose transform is gone is killed without completing either way.
    void Kill(bool complete = false);

    // Still running: neither completed nor killed, and its transform exists.
    bool IsActive() const;
    // Reached its end (by time or by Kill(true)).
    bool IsCompleted() const { return _state == State::Completed; }

    Transform* Target() const { return _target.Get(); }
    TweenProperty Property() const { return _property; }
    const Vector3& StartValue() const { return _start; }
    const Vector3& EndValue() const { return _end; }
    float Duration() const { return _duration; }
    Ease GetEase() const { return _ease; }

    // Completes when the tween does; `co_await tween.Completion()` is the same as `co_await tween`.
    CompletionSource& Completion() { return _completion; }
    CompletionSource::Awaiter operator co_await() { return CompletionSource::Awaiter(_completion); }

private:
    friend class TweenManager;
    enum class State { Running, Completed, Killed };

    bool IsRunning() const { return _state == State::Running; }
    // Finished and not inside its own completion any more: the manager may free it.
    bool IsDisposable() const { return !IsRunning() && !_completing; }
    // Adds `deltaTime` seconds and applies the eased value; completes the tween when its time is up.
    void Advance(double deltaTime);
    void Apply(const Vector3& value);
    void Complete();

    ObjectRef<Transform> _target;
    TweenProperty _property;
    Vector3 _start{0.0f};
    Vector3 _end;
    float _duration;
    Ease _ease;
    double _elapsed = 0.0;
    State _state = State::Running;
    bool _completing = false;
    std::function<void()> _onComplete;
    CompletionSource _completion;
};

}  // namespace Platform
