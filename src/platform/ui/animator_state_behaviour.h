#pragma once

#include <memory>

namespace Platform {

class Animator;
struct AnimationClip;

// Code attached to one clip (state) of an animator, told when the clip starts, every frame it plays and
// when it ends, is replaced by another clip or is cut short. A behaviour that also implements
// IInjectable receives its collaborators when the animator's object is injected.
class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;

    // A fresh copy for a copied animator.
    virtual std::unique_ptr<AnimatorStateBehaviour> Clone() const = 0;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimationClip& /*clip*/) {}
    // `time`: seconds into the clip.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimationClip& /*clip*/, float /*time*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimationClip& /*clip*/) {}
};

}  // namespace Platform
