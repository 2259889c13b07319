/*
 * Records the order in which the engine calls a component's lifecycle hooks, so that a test can
 * compare it with an expected list. Each hook first writes its line to the journal and then, where
 * one is set, runs the test's action, so entries caused by the action come after the hook's own.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Platform::Testing {

// Records every lifecycle hook as "<hook> <object name>" into a shared journal; optional actions let a
// test act from inside a hook.
class ProbeComponent : public CopyableComponent<ProbeComponent> {
public:
    // Without a journal, hooks still count updates and run actions but write nothing.
    explicit ProbeComponent(std::vector<std::string>* journal = nullptr) : _journal(journal) {}

    std::function<void(ProbeComponent&)> onAwake;
    std::function<void(ProbeComponent&)> onUpdate;
    std::function<void(ProbeComponent&)> onDestroy;
    int updates = 0;
    float lastDelta = 0.0f;

protected:
    void Awake() override {
        Record("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update(float deltaTime) override {
        // Counted before the action, so onUpdate sees 1 during the first update.
        ++updates;
        lastDelta = deltaTime;
        Record("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate(float /*deltaTime*/) override { Record("LateUpdate"); }
    void OnDestroy() override {
        Record("OnDestroy");
        if (onDestroy) {
            onDestroy(*this);
        }
    }

private:
    void Record(const std::string& hook) {
        if (_journal != nullptr) {
            _journal->push_back(hook + " " + GetSceneObject().Name());
        }
    }

    // Not owned; it must outlive the probe, which still writes during teardown.
    std::vector<std::string>* _journal;
};

}  // namespace Platform::Testing
