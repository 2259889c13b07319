/*
 * Scrolls a content rectangle vertically within a viewport. The pointer handlers place the content
 * directly, while LateUpdate measures velocity during a drag and afterwards spends it on inertia
 * or on the spring back to an end. Measure and Offset work out the limits in the viewport's local
 * units, but positions and velocity are in the content parent's units, so results are converted
 * with the scale Measure returns. OnBeginDrag must precede OnDrag, because it records the start
 * points from which the drag is computed.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_event_data.h"

namespace Platform {
namespace {

// The stretch shown for pulling `overStretch` past an end: it grows ever more slowly towards the
// view's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // With a view of 100, a pull of 100 shows about 35.5 and a pull of 200 about 52.4; the result
    // stays below the view size.
    float magnitude = (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return std::copysign(magnitude, overStretch);
}

// A critically damped spring from `current` towards `target` that never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // An elasticity of 0 is allowed, so the floor keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // One test covers both directions: the result is past the target when it lies above a higher
    // target or below a lower one. Going from 0 to 10, a result of 10.4 becomes 10 and the motion
    // ends.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

const SceneObject* Root(const SceneObject& object) {
    const SceneObject* root = &object;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return root;
}

}  // namespace

// Members left out here start at their defaults, so a new setting must be added to this list to
// survive copying. The two references still name the source's rectangles until RemapReferences
// runs.
ScrollRect::ScrollRect(const ScrollRect& other)
    : CopyableComponent<ScrollRect>(other),
      _content(other._content),
      _viewport(other._viewport),
      _movementType(other._movementType),
      _elasticity(other._elasticity),
      _inertia(other._inertia),
      _decelerationRate(other._decelerationRate),
      _scrollSensitivity(other._scrollSensitivity) {}

RectTransform* ScrollRect::Viewport() const {
    RectTransform* viewport = _viewport.Get();
    return viewport != nullptr ? viewport : GetSceneObject().GetRectTransform();
}

void ScrollRect::SetElasticity(float seconds) {
    if (!(seconds >= 0.0f)) {
        throw std::invalid_argument("ScrollRect::SetElasticity: " + std::to_string(seconds) +
                                    " is not a duration; give 0 or more seconds");
    }
    _elasticity = seconds;
}

void ScrollRect::SetDecelerationRate(float rate) {
    _decelerationRate = std::clamp(rate, 0.0f, 1.0f);
}

bool ScrollRect::Measure(Extents& extents, float& viewportPerContent) const {
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (content == nullptr || viewport == nullptr) {
        return false;
    }
    Rect view = viewport->GetRect();
    extents.viewMin = view.y;
    extents.viewMax = view.y + view.height;
    std::array<Vector3, 4> corners = content->WorldCorners();
    float low = viewport->InverseTransformPoint(corners[0]).y;
    float high = viewport->InverseTransformPoint(corners[1]).y;
    // Ordering the two corners keeps min below max even when the content is flipped vertically.
    extents.contentMin = std::min(low, high);
    extents.contentMax = std::max(low, high);
    const Transform* contentParent = content->Parent();
    float parentScale = contentParent != nullptr ? contentParent->LossyScale().y : 1.0f;
    float viewportScale = viewport->LossyScale().y;
    // A parent scale of 2 under a viewport scale of 1 gives 2 viewport units per content unit. The
    // result can be 0, which callers that divide by it must check.
    viewportPerContent = viewportScale != 0.0f ? parentScale / viewportScale : 1.0f;
    return true;
}

// Take a view of 0..100 and content of -200..100. A delta of 30 stays within the limits and
// returns 0; -20 puts the top at 80 and returns 20; 250 puts the bottom at 50 and returns -50.
// Content shorter than the view is aligned to the top whatever the delta.
float ScrollRect::Offset(const Extents& extents, float delta) {
    float min = extents.contentMin + delta;
    float max = extents.contentMax + delta;
    if (max - min < extents.viewMax - extents.viewMin) {
        return extents.viewMax - max;
    }
    if (max < extents.viewMax) {
        return extents.viewMax - max;
    }
    if (min > extents.viewMin) {
        return extents.viewMin - min;
    }
    return 0.0f;
}

// Measures in the content's parent, which stays put while the content moves, so a drag does not
// feed back into its own pointer reading. The 0 returned without a canvas or parent is the same at
// start and during the drag, giving no movement.
float ScrollRect::PointerY(const PointerEventData& eventData) const {
    const Canvas* canvas = Root(GetSceneObject())->GetComponent<Canvas>();
    RectTransform* content = _content.Get();
    const Transform* parent = content != nullptr ? content->Parent() : nullptr;
    if (canvas == nullptr || parent == nullptr) {
        return 0.0f;
    }
    return parent->InverseTransformPoint(canvas->ScreenToWorld(eventData.Position())).y;
}

float ScrollRect::ContentY() const {
    RectTransform* content = _content.Get();
    return content != nullptr ? content->AnchoredPosition().y : 0.0f;
}

void ScrollRect::SetContentY(float y) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    Vector2 position = content->AnchoredPosition();
    // An unchanged y is not written, so a resting view leaves the transform alone each frame.
    if (position.y != y) {
        content->SetAnchoredPosition(Vector2{position.x, y});
    }
}

float ScrollRect::VerticalNormalizedPosition() const {
    Extents extents;
    float scale = 1.0f;
    if (!Measure(extents, scale)) {
        return 1.0f;
    }
    float hidden = (extents.contentMax - extents.contentMin) - (extents.viewMax - extents.viewMin);
    if (hidden <= 0.0f) {
        return 1.0f;
    }
    // With a view of 0..100, content at -200..100 hides 200 and gives 1; moved up to 0..300 it
    // gives 0.
    return (extents.viewMin - extents.contentMin) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    Extents extents;
    float scale = 1.0f;
    if (!Measure(extents, scale) || scale == 0.0f) {
        return;
    }
    float hidden = (extents.contentMax - extents.contentMin) - (extents.viewMax - extents.viewMin);
    if (hidden <= 0.0f) {
        return;
    }
    float wantedMin = extents.viewMin - std::clamp(position, 0.0f, 1.0f) * hidden;
    SetContentY(ContentY() + (wantedMin - extents.contentMin) / scale);
    // Keeps the jump from being measured as drag speed in the next LateUpdate.
    _previousContentY = ContentY();
    _velocity = 0.0f;
}

Rect ScrollRect::ClipRect() const {
    const RectTransform* viewport = Viewport();
    return viewport != nullptr ? viewport->WorldRect() : Rect{};
}

void ScrollRect::OnPointerDown(PointerEventData& /*eventData*/) {
    StopMovement();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !_content) {
        return;
    }
    _dragging = true;
    _velocity = 0.0f;
    _pointerStartY = PointerY(eventData);
    _contentStartY = ContentY();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !IsActiveAndEnabled()) {
        return;
    }
    Extents extents;
    float scale = 1.0f;
    if (!Measure(extents, scale) || scale == 0.0f) {
        return;
    }
    // Computed from the start points rather than from the last position, so resistance or clamping
    // in one move does not accumulate in the next.
    float position = _contentStartY + (PointerY(eventData) - _pointerStartY);
    float offset = Offset(extents, (position - ContentY()) * scale) / scale;
    if (_movementType == ScrollMovementType::Elastic && offset != 0.0f) {
        float viewSize = (extents.viewMax - extents.viewMin) / scale;
        // Replaces the full overshoot with the resisted one: 100 past the end in a view of 100 has
        // offset -100, and adding -100 + 35.5 leaves the content 35.5 past.
        position += offset - RubberDelta(offset, viewSize);
    } else if (_movementType == ScrollMovementType::Clamped) {
        position += offset;
    }
    SetContentY(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    // The velocity is kept, so LateUpdate can carry the motion on.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    Extents extents;
    float scale = 1.0f;
    if (!Measure(extents, scale) || scale == 0.0f) {
        return;
    }
    // A wheel turned towards the user scrolls down the list, which moves the content up.
    float position = ContentY() - eventData.ScrollDelta().y * _scrollSensitivity;
    // Elastic views are limited here as well, so the wheel does not pull content past an end.
    if (_movementType != ScrollMovementType::Unrestricted) {
        position += Offset(extents, (position - ContentY()) * scale) / scale;
    }
    StopMovement();
    SetContentY(position);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(_content);
    map.Remap(_viewport);
}

void ScrollRect::OnDisable() {
    // Further drag notifications are then ignored until a new drag begins.
    _dragging = false;
    _velocity = 0.0f;
}

void ScrollRect::LateUpdate(float deltaTime) {
    // The drag branch divides by deltaTime, so a zero step must stop here.
    if (!_content || deltaTime <= 0.0f) {
        return;
    }
    Extents extents;
    float scale = 1.0f;
    if (!Measure(extents, scale) || scale == 0.0f) {
        return;
    }
    float current = ContentY();
    if (!_dragging) {
        float offset =
            _movementType == ScrollMovementType::Unrestricted ? 0.0f : Offset(extents, 0.0f) / scale;
        float position = current;
        if (offset != 0.0f && _movementType == ScrollMovementType::Elastic) {
            // The spring takes over the current velocity, so a fling that crosses an end slows and
            // returns without a jolt.
            position = SmoothDamp(current, current + offset, _velocity, _elasticity, deltaTime);
            // The spring only approaches its rest; settle once the remainder cannot be seen.
            if (std::fabs(current + offset - position) < SETTLE_DISTANCE &&
                std::fabs(_velocity) < STOP_SPEED) {
                position = current + offset;
                _velocity = 0.0f;
            }
        } else if (offset != 0.0f) {
            position = current + offset;
            _velocity = 0.0f;
        } else if (_inertia && _velocity != 0.0f) {
            // The power makes the decay independent of frame rate: at rate 0.135, a speed of 1000
            // falls to 135 after one second, however many frames that takes.
            _velocity *= std::pow(_decelerationRate, deltaTime);
            if (std::fabs(_velocity) < STOP_SPEED) {
                _velocity = 0.0f;
            }
            position = current + _velocity * deltaTime;
            if (_movementType == ScrollMovementType::Clamped) {
                // Limits the step before it is applied, so clamped content is not placed past its
                // end.
                float back = Offset(extents, (position - current) * scale) / scale;
                if (back != 0.0f) {
                    position += back;
                    _velocity = 0.0f;
                }
            }
        } else {
            _velocity = 0.0f;
        }
        SetContentY(position);
    } else if (_inertia) {
        float measured = (current - _previousContentY) / deltaTime;
        // Blends towards the measured speed, by 0.2 for a 0.02 second frame and fully from 0.1
        // seconds up. Holding still before release therefore lets the velocity fade instead of
        // flinging the content.
        _velocity += (measured - _velocity) * std::min(deltaTime * 10.0f, 1.0f);
    }
    _previousContentY = ContentY();
}

}  // namespace Platform
