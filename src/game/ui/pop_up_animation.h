#pragma once

#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace Game::Ui {

// A window part popping up: its scale grows from zero to its resting scale. Playing it again while a
// pop still runs kills that pop and grows towards the same resting scale, so the part never settles at
// the partial scale the interrupted pop had reached (and the old completion never runs).
class PopUpAnimation {
public:
    // Starts the pop of `target` over `duration` seconds; the resting scale is the scale the target has
    // now, or the end of the pop this animation is still running on it. Kills every other tween of the
    // target. The tween is freed by the manager once it ends.
    Platform::Tween& Play(Platform::TweenManager& tweens, Platform::Transform& target, float duration,
                          Platform::Ease ease);
    // The running pop, or nullptr.
    Platform::Tween* Running() const;

private:
    Platform::ObjectRef<Platform::Tween> _tween;
};

}  // namespace Game::Ui
