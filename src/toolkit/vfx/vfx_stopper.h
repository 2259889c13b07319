#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/reactive/disposable.h"
#include "platform/scene/object_ref.h"

namespace Common::Vfx {

class VfxPoolComponent;

// Stops one use of a pooled effect: the play that handed it out. Once the effect has been stopped or
// played again, the stopper does nothing. Copies act on the same use.
class VfxStopper final : public Platform::IDisposable {
public:
    // The stopper of no effect (Empty).
    VfxStopper();
    VfxStopper(VfxPoolComponent* vfxPoolComponent, std::uint32_t vfxUsingCount);
    // Defined where the effect type is complete, which the weak handle needs.
    VfxStopper(const VfxStopper& other);
    VfxStopper& operator=(const VfxStopper& other);
    ~VfxStopper() override;

    static VfxStopper Empty() { return VfxStopper(); }

    // Stops the effect at once and returns it to its pool.
    void Stop() const;
    // Lets its particles fade and returns it once they are gone or after `duration` seconds.
    void StopGently(float duration) const;
    // The same as Stop.
    void Dispose() override { Stop(); }

    std::uint32_t UsingCount() const { return _vfxUsingCount; }

    // A stopper equals nothing (nullptr) exactly when it has no effect (never had one, or the effect was
    // destroyed). Stoppers are not compared with each other.
    friend bool operator==(const VfxStopper& stopper, std::nullptr_t) { return !stopper._vfxPoolComponent; }
    bool operator==(const VfxStopper&) const = delete;

private:
    Platform::ObjectRef<VfxPoolComponent> _vfxPoolComponent;
    std::uint32_t _vfxUsingCount = 0;
};

}  // namespace Common::Vfx
