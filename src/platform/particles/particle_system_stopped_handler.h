#pragma once

namespace Platform {

// Implemented by components that want to hear that the particle system on their object has stopped
// (its emission ended and its last particle, and its child systems' last ones, are gone). The system
// tells them only while its stop action is ParticleStopAction::Callback.
class IParticleSystemStoppedHandler {
public:
    virtual ~IParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

}  // namespace Platform
