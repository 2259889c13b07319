#pragma once

#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "toolkit/spatial/placeable.h"

namespace Game {

// A scene transform presented as something placed in the world. Once the transform is destroyed the
// wrapper keeps answering with the last position and direction it read.
class TransformPlaceableWrapper final : public IPlaceable {
public:
    // Wraps `transform`; throws std::invalid_argument for null.
    explicit TransformPlaceableWrapper(Platform::Transform* transform);

    // Wraps another transform and records its current position (not its direction); throws
    // std::invalid_argument for null.
    void SetTransform(Platform::Transform* transform);
    // The transform's world position, or the last one read once it is gone.
    Platform::Vector3 Position() const override;
    // The transform's world forward direction, or the last one read (zero if never read) once it is gone.
    Platform::Vector3 Forward() const override;

private:
    mutable Platform::ObjectRef<Platform::Transform> _transform;
    mutable Platform::Vector3 _lastCorrectPosition{0.0f};
    mutable Platform::Vector3 _lastCorrectForward{0.0f};
};

}  // namespace Game
