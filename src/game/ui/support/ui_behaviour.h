#pragma once

#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"

namespace Game::Tools {

// A base for user-interface behaviours: it keeps the object's rectangle transform at hand. Derive
// with Platform::CopyableComponent<Derived, UiBehaviour>; a derived Awake must call this one.
class UiBehaviour : public Platform::Component {
public:
    UiBehaviour() = default;
    // A copy looks its own object's rectangle up again when it wakes.
    UiBehaviour(const UiBehaviour& other) : Component(other) {}
    ~UiBehaviour() override = default;

protected:
    // The object's rectangle transform, or nullptr for an object with a plain transform (or before the
    // object has woken).
    Platform::RectTransform* RectTransform() const { return _rectTransform; }

    void Awake() override;

private:
    Platform::RectTransform* _rectTransform = nullptr;
};

}  // namespace Game::Tools
