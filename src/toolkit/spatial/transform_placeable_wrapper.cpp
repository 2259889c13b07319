/*
 * Reads position and direction through an object reference and remembers the last values, so
 * callers can go on asking after the transform is gone.
 */
#include "toolkit/spatial/transform_placeable_wrapper.h"

#include <stdexcept>

namespace Game {

TransformPlaceableWrapper::TransformPlaceableWrapper(Platform::Transform* transform) {
    SetTransform(transform);
}

void TransformPlaceableWrapper::SetTransform(Platform::Transform* transform) {
    if (transform == nullptr) {
        throw std::invalid_argument(
            "TransformPlaceableWrapper: the transform is null; give the transform to follow");
    }
    _transform = transform;
    // Gives Position an answer even if the transform disappears before the first call.
    _lastCorrectPosition = transform->Position();
}

// The fallback is the last position read, not the last one held: read at x = 1, moved to 5 and
// then destroyed, it stays at 1.
Platform::Vector3 TransformPlaceableWrapper::Position() const {
    Platform::Transform* transform = _transform.Get();
    if (transform == nullptr) {
        _transform.Reset();
        return _lastCorrectPosition;
    }
    _lastCorrectPosition = transform->Position();
    return _lastCorrectPosition;
}

Platform::Vector3 TransformPlaceableWrapper::Forward() const {
    Platform::Transform* transform = _transform.Get();
    if (transform == nullptr) {
        _transform.Reset();
        return _lastCorrectForward;
    }
    _lastCorrectForward = transform->Forward();
    return _lastCorrectForward;
}

}  // namespace Game
