/*
 * Pops a target up from zero scale, remembering the tween so that a replay can recover the scale
 * it was heading for.
 */
#include "game/ui/pop_up_animation.h"

namespace Game::Ui {

Platform::Tween& PopUpAnimation::Play(Platform::TweenManager& tweens, Platform::Transform& target,
                                      float duration, Platform::Ease ease) {
    Platform::Vector3 restingScale = target.LocalScale();
    // Read before the kill below: if a pop to scale 1 is interrupted at 0.4, its end value 1 is
    // used.
    if (Platform::Tween* running = Running(); running != nullptr && running->Target() == &target) {
        restingScale = running->EndValue();
    }
    tweens.KillTweensOf(target);
    Platform::Tween& tween = tweens.Scale(target, restingScale, duration, ease).From(Platform::Vector3{0.0f});
    _tween = &tween;
    return tween;
}

Platform::Tween* PopUpAnimation::Running() const {
    Platform::Tween* tween = _tween.Get();
    return tween != nullptr && tween->IsActive() ? tween : nullptr;
}

}  // namespace Game::Ui
