/*
 * Supplies a poolable component for tests that announces its own return through a signal and
 * records how often it was parked and handed out.
 */
#pragma once

#include "platform/reactive/subject.h"
#include "platform/scene/scene_object.h"
#include "toolkit/pools/pool_ready.h"

namespace Tarnel::Pools::Testing {

// The smallest poolable component: parks by deactivating its object and counts its spawns.
class Spark final : public Platform::CopyableComponent<Spark>, public IPoolReady {
public:
    Spark() = default;
    // Passes only the base on. The signal, parked flag and counters start fresh, so a copy does
    // not share its template's subscribers.
    Spark(const Spark& other) : Platform::CopyableComponent<Spark>(other) {}

    const Platform::IObservable<IPoolReady*>& ReturnToPoolSignal() const override { return _signal; }
    bool InPool() const override { return _inPool; }
    void SetParent(Platform::Transform* parent) override {
        GetSceneObject().SetParent(parent != nullptr ? &parent->GetSceneObject() : nullptr);
    }
    // Only announces the wish to return. The parked state changes when OnDespawned is called.
    void ReturnToPool() override { _signal.OnNext(this); }
    void OnDespawned() override {
        GetSceneObject().SetActive(false);
        _inPool = true;
        ++despawns;
    }
    void OnSpawned() override {
        GetSceneObject().SetActive(true);
        _inPool = false;
        ++spawns;
    }

    int spawns = 0;
    int despawns = 0;

private:
    Platform::Subject<IPoolReady*> _signal;
    bool _inPool = false;
};

}  // namespace Tarnel::Pools::Testing
