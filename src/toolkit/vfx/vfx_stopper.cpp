/*
 * Passes a stop on to the effect with the use number stored at construction; the effect itself
 * ignores an outdated number. When the effect is destroyed or was never set, the handle gives a
 * null pointer and the call does nothing.
 */
#include "toolkit/vfx/vfx_stopper.h"

#include "toolkit/vfx/vfx_pool_component.h"

namespace Common::Vfx {

VfxStopper::VfxStopper() = default;
VfxStopper::VfxStopper(const VfxStopper& other) = default;
VfxStopper& VfxStopper::operator=(const VfxStopper& other) = default;
VfxStopper::~VfxStopper() = default;

VfxStopper::VfxStopper(VfxPoolComponent* vfxPoolComponent, std::uint32_t vfxUsingCount)
    : _vfxPoolComponent(vfxPoolComponent), _vfxUsingCount(vfxUsingCount) {}

void VfxStopper::Stop() const {
    if (VfxPoolComponent* component = _vfxPoolComponent.Get()) {
        component->Stop(_vfxUsingCount);
    }
}

void VfxStopper::StopGently(float duration) const {
    if (VfxPoolComponent* component = _vfxPoolComponent.Get()) {
        component->StopGently(duration, _vfxUsingCount);
    }
}

}  // namespace Common::Vfx
