#pragma once

#include "platform/math/vector.h"
#include "toolkit/spatial/placeable.h"

namespace Game {

// A fixed point presented as something with a position.
class PointPositionedWrapper final : public IPositioned {
public:
    explicit PointPositionedWrapper(const Platform::Vector3& point) : _point(point) {}

    Platform::Vector3 Position() const override { return _point; }

private:
    Platform::Vector3 _point;
};

}  // namespace Game
