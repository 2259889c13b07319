/*
 * Injects an animator again after its object was switched off and on. Construct supplies the
 * container, the animator and the scope that runs the task; until it has run, OnEnable starts
 * nothing. OnDisable sets the flag that lets a later OnEnable start the delayed task, and ends one
 * still waiting.
 */
#include "toolkit/injection/animator_state_auto_reinjecter.h"

#include "platform/core/awaiters.h"
#include "platform/core/scheduler.h"
#include "platform/scene/scene_object.h"

namespace Tarnel::Injection {

void AnimatorStateAutoReinjecter::Construct(const Platform::DiContainer& container) {
    _container = &container;
    _animator = GetSceneObject().GetComponent<Platform::Animator>();
    _reinjection.emplace(container.Resolve<Platform::Scheduler>());
}

void AnimatorStateAutoReinjecter::OnDisable() {
    // Set even when this comes before Construct, and not cleared afterwards.
    _restartPresent = true;
    if (_reinjection) {
        _reinjection->End();
    }
}

void AnimatorStateAutoReinjecter::OnEnable() {
    if (_restartPresent && _reinjection) {
        _reinjection->Start(ReinjectAtEndOfNextFrame(this));
    }
}

Platform::Task AnimatorStateAutoReinjecter::ReinjectAtEndOfNextFrame(AnimatorStateAutoReinjecter* self) {
    co_await Platform::NextFrame();
    co_await Platform::EndOfFrame();
    // Looked up only after both waits, as the animator may be gone by then.
    Platform::Animator* animator = self->_animator.Get();
    // An object destroyed this frame is still there at the end of it, until its deletion.
    if (animator != nullptr && !self->GetSceneObject().IsDestroyPending()) {
        animator->InjectFrom(*self->_container);
    }
}

}  // namespace Tarnel::Injection
