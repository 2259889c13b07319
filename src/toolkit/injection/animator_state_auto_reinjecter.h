#pragma once

#include <optional>

#include "platform/core/task_scope.h"
#include "platform/injection/di_container.h"
#include "platform/injection/lifecycle.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/animator.h"

namespace Tarnel::Injection {

// Injects the state behaviours of the animator on its object again each time the object comes back
// after having been disabled, at the end of the frame after the one it was enabled in. The first
// enabling does nothing: the scene's own injection has served the behaviours then.
class AnimatorStateAutoReinjecter final : public Platform::CopyableComponent<AnimatorStateAutoReinjecter>,
                                          public Platform::IInjectable {
public:
    AnimatorStateAutoReinjecter() = default;
    // A copy waits for its own injection.
    AnimatorStateAutoReinjecter(const AnimatorStateAutoReinjecter& other)
        : CopyableComponent<AnimatorStateAutoReinjecter>(other) {}
    AnimatorStateAutoReinjecter& operator=(const AnimatorStateAutoReinjecter&) = delete;

    // Keeps the container (which must outlive the object) and takes the animator of the same object.
    void Construct(const Platform::DiContainer& container);
    void InjectFrom(const Platform::DiContainer& container) override { Construct(container); }

    bool RestartPresent() const { return _restartPresent; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Task ReinjectAtEndOfNextFrame(AnimatorStateAutoReinjecter* self);

    bool _restartPresent = false;
    const Platform::DiContainer* _container = nullptr;
    Platform::ObjectRef<Platform::Animator> _animator;
    // Owns the pending re-injection, so it ends with the component or a new disabling.
    std::optional<Platform::TaskScope> _reinjection;
};

}  // namespace Tarnel::Injection
