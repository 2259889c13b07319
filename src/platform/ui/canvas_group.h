#pragma once

#include "platform/scene/component.h"

namespace Platform {

// Settings for a whole subtree: its opacity (multiplied down the tree), whether its graphics can be
// hit, and whether its buttons react. Nested groups combine.
class CanvasGroup : public CopyableComponent<CanvasGroup> {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Whether every active, enabled group on `object` and its ancestors lets buttons react.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

}  // namespace Platform
