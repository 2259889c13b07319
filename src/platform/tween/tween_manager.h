#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/tween/tween.h"

namespace Platform {

// Makes, owns and steps every tween of the game. Tweens advance once per frame by the frame's scaled
// delta, in the order they were made; a tween that reaches its end sits exactly on its end value in
// the frame its time is reached and then runs its completion callback and resumes its waiters. A
// tween made before the tween phase of a frame takes that frame's delta; one made during the phase
// (from a completion callback or a resumed coroutine) starts with the next frame. A tween whose
// transform was destroyed is killed without completing. With reduced motion (DisplayPreferences) every
// tween takes a quarter of its time. Game thread only.
class TweenManager {
public:
    // The easing of a tween that names none.
    static constexpr Ease DEFAULT_EASE = Ease::QuadraticOut;

    // A manager that the owner steps itself (tests).
    TweenManager() = default;
    // A manager stepped in the frame loop's tween phase for as long as it lives.
    explicit TweenManager(FrameLoop& loop);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() = default;

    // Moves the transform's world position to `position` over `duration` seconds (0 ends on the next
    // step). Throws std::invalid_argument for a negative or non-finite duration.
    Tween& Move(Transform& target, const Vector3& position, float duration, Ease ease = DEFAULT_EASE);
    // The same with the position relative to the parent.
    Tween& MoveLocal(Transform& target, const Vector3& localPosition, float duration,
                     Ease ease = DEFAULT_EASE);
    // Scales the transform's local scale to `scale` over `duration` seconds.
    Tween& Scale(Transform& target, const Vector3& scale, float duration, Ease ease = DEFAULT_EASE);

    // Advances every running tween by `deltaTime` seconds and frees the finished ones. Throws
    // std::logic_error when called from inside a step (a completion callback).
    void Step(float deltaTime);

    // Kills every running tween of `target` (see Tween::Kill) and returns how many there were.
    std::size_t KillTweensOf(const Transform& target, bool complete = false);
    // Kills every running tween, in the order they were made.
    void KillAll(bool complete = false);

    // Tweens that are still running.
    std::size_t ActiveCount() const;

private:
    Tween& Add(Transform& target, TweenProperty property, const Vector3& end, float duration, Ease ease);
    void Sweep();

    std::vector<std::unique_ptr<Tween>> _tweens;
    bool _stepping = false;
    FrameHook _hook;
};

}  // namespace Platform
