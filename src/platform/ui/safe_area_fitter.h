#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect.h"

namespace Platform {

// Anchors, as fractions of a full-screen parent, of the part of the screen a safe area covers.
struct SafeAreaAnchors {
    Vector2 min{0.0f};
    Vector2 max{1.0f};
};

// The anchors that make a rectangle under a full-screen parent cover `safeArea` (pixels) of a screen
// whose pixel rectangle is `pixelRect`: min = (x / W, y / H), max = ((x + width) / W, (y + height) / H).
// Throws std::invalid_argument for a pixel rectangle without area.
SafeAreaAnchors ComputeSafeAreaAnchors(const Rect& safeArea, const Rect& pixelRect);

// Fits its object's rectangle to the screen's safe area by setting its anchors (offsets are left alone;
// at zero the rectangle covers exactly the safe area). It fits when it wakes and, if FollowChanges is
// on, again whenever the screen changes. The object's parent is expected to cover the whole canvas.
class SafeAreaFitter : public CopyableComponent<SafeAreaFitter> {
public:
    bool FollowChanges() const { return _followChanges; }
    void SetFollowChanges(bool follow) { _followChanges = follow; }

    // Sets the anchors from the current screen's safe area and the enclosing canvas's pixel rectangle.
    // Does nothing for an object without a rectangle transform.
    void ApplySafeArea();

protected:
    void Awake() override;
    void LateUpdate(float deltaTime) override;

private:
    bool _followChanges = true;
    std::uint64_t _screenVersion = 0;
};

}  // namespace Platform
