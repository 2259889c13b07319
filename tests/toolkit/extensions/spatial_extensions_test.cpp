/*
 * Checks small value helpers for vectors, rays, boxes and colours, plus an object that runs a
 * callback when disposed. Simple cases call a helper once and compare the result, while rounding
 * and ray lookup run from tables of cases through parameterised tests. Exact comparison is used
 * where the inputs give exact floats, and a tolerance where division or normalising may round.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/ray.h"
#include "toolkit/extensions/bounds_extensions.h"
#include "toolkit/extensions/color_extensions.h"
#include "toolkit/extensions/disposer.h"
#include "toolkit/extensions/ray_extensions.h"
#include "toolkit/extensions/vector_extensions.h"

namespace Game::Extensions {
namespace {

using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;

TEST(VectorExtensions, ComponentsAndReplacements) {
    EXPECT_EQ(VectorExtensions::MaxComponent(Vector3{1, -2, 3}), 3.0f);
    EXPECT_EQ(VectorExtensions::MinComponent(Vector3{1, -2, 3}), -2.0f);
    EXPECT_EQ(VectorExtensions::MaxComponent(Vector2{4, -5}), 4.0f);
    EXPECT_EQ(VectorExtensions::MinComponent(Vector2{4, -5}), -5.0f);
    EXPECT_EQ(VectorExtensions::WithX(Vector3{1, 2, 3}, 9), (Vector3{9, 2, 3}));
    EXPECT_EQ(VectorExtensions::WithY(Vector3{1, 2, 3}, 9), (Vector3{1, 9, 3}));
    EXPECT_EQ(VectorExtensions::WithZ(Vector3{1, 2, 3}, 9), (Vector3{1, 2, 9}));
    EXPECT_EQ(VectorExtensions::WithY(Vector2{1, 2}, 9), (Vector2{1, 9}));
    // The last argument is an amount to add, not a new value: 2 + (-0.5) = 1.5.
    EXPECT_EQ(VectorExtensions::WithYChangedBy(Vector3{1, 2, 3}, -0.5f), (Vector3{1, 1.5f, 3}));
}

TEST(VectorExtensions, ToGround3dReadsXAndYAsGroundCoordinates) {
    // The input's y becomes the ground's z and the height is set to 0. The z of a three-part
    // vector is dropped, so 3 does not appear in the result.
    EXPECT_EQ(VectorExtensions::ToGround3d(Vector3{1, 2, 3}), (Vector3{1, 0, 2}));
    EXPECT_EQ(VectorExtensions::ToGround3d(Vector2{1, 2}), (Vector3{1, 0, 2}));
}

struct MagnitudeCase {
    Vector2Int vector;
    int expected;
};

// GoogleTest finds this overload through the namespace of the argument type, so it has to stay in
// the same namespace as the struct. Without it, failure messages would show raw bytes.
void PrintTo(const MagnitudeCase& c, std::ostream* out) {
    *out << "(" << c.vector.x << ", " << c.vector.y << ") -> " << c.expected;
}

class RoundedMagnitude : public ::testing::TestWithParam<MagnitudeCase> {};

TEST_P(RoundedMagnitude, RoundsTheLengthToTheNearestInteger) {
    EXPECT_EQ(VectorExtensions::RoundedMagnitude(GetParam().vector), GetParam().expected);
}

// The inexact lengths cover both directions of rounding: (1, 1) is about 1.41 and gives 1, while
// (2, 3) is about 3.61 and gives 4. The negative component in (-6, 8) must not affect the length
// of 10.
INSTANTIATE_TEST_SUITE_P(VectorExtensions, RoundedMagnitude,
                         ::testing::Values(MagnitudeCase{{3, 4}, 5}, MagnitudeCase{{0, 0}, 0},
                                           MagnitudeCase{{1, 1}, 1}, MagnitudeCase{{2, 3}, 4},
                                           MagnitudeCase{{-6, 8}, 10}));

TEST(VectorExtensions, DirectionToIsAUnitVectorOrZero) {
    // The difference is (0, 3, 4) with length 5, which gives (0, 0.6, 0.8).
    const Vector3 direction = VectorExtensions::DirectionTo(Vector3{1, 1, 1}, Vector3{1, 4, 5});
    EXPECT_FLOAT_EQ(direction.x, 0.0f);
    EXPECT_FLOAT_EQ(direction.y, 0.6f);
    EXPECT_FLOAT_EQ(direction.z, 0.8f);
    // Equal points have no direction. The zero vector is expected here, not the NaN that dividing
    // by a zero length would give.
    EXPECT_EQ(VectorExtensions::DirectionTo(Vector3{2, 2, 2}, Vector3{2, 2, 2}), Vector3{0.0f});
    EXPECT_EQ(VectorExtensions::DirectionTo(Vector2{0, 0}, Vector2{0, -3}), (Vector2{0, -1}));
}

struct RayCase {
    std::string name;
    Vector3 origin;
    Vector3 direction;
    // Picks the helper to call: 'x' and 'y' select their own, and any other letter falls through
    // to z.
    char axis;
    float value;
    Vector3 expected;
};

void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

class PointOnRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(PointOnRay, FindsThePointWithTheGivenCoordinate) {
    const RayCase& param = GetParam();
    const Platform::Ray ray(param.origin, param.direction);
    const Vector3 point = param.axis == 'x'   ? RayExtensions::PointOnRayFixedX(ray, param.value)
                          : param.axis == 'y' ? RayExtensions::PointOnRayFixedY(ray, param.value)
                                              : RayExtensions::PointOnRayFixedZ(ray, param.value);
    // The point comes from scaling the direction, so small rounding errors are allowed on each
    // axis.
    EXPECT_NEAR(point.x, param.expected.x, 1e-5f);
    EXPECT_NEAR(point.y, param.expected.y, 1e-5f);
    EXPECT_NEAR(point.z, param.expected.z, 1e-5f);
}

// The slanted ray needs x = 4 and gains 1 in y for every 2 in x, so it arrives at (4, 2, 0). The
// last case looks for z = 2 from z = 5 along +z, so the point lies behind the origin and must
// still be found. The names become part of the test names, so they must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    RayExtensions, PointOnRay,
    ::testing::Values(RayCase{"StraightDownToTheGround", {0, 10, 0}, {0, -1, 0}, 'y', 0, {0, 0, 0}},
                      RayCase{"SlantedToAPlaneOfX", {0, 0, 0}, {2, 1, 0}, 'x', 4, {4, 2, 0}},
                      RayCase{"BackwardsAlongZ", {1, 1, 5}, {0, 0, 1}, 'z', 2, {1, 1, 2}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(BoundsExtensions, FlatWithYPositionFlattensTheBoxAtTheHeight) {
    const Platform::Bounds box(Vector3{1, 2, 3}, Vector3{4, 6, 8});
    const Platform::Bounds flat = Tarnel::Extensions::BoundsExtensions::FlatWithYPosition(box, -1.0f);
    // Only the y of the centre and of the size change; the footprint of 4 by 8 around (1, 3) is
    // kept.
    EXPECT_EQ(flat.center, (Vector3{1, -1, 3}));
    EXPECT_EQ(flat.Size(), (Vector3{4, 0, 8}));
}

TEST(ColorExtensions, WithAlphaReplacesOnlyTheAlpha) {
    EXPECT_EQ(Tarnel::Extensions::ColorExtensions::WithAlpha(Platform::Color{0.1f, 0.2f, 0.3f, 1.0f}, 0.5f),
              (Platform::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(Disposer, IsADisposableAndEveryDisposeRunsTheCallback) {
    int calls = 0;
    Disposer disposer([&] { ++calls; });
    disposer.Dispose();
    // The second call goes through the interface, which shows that it reaches the same callback
    // and that an earlier Dispose does not block it.
    Platform::IDisposable& disposable = disposer;
    disposable.Dispose();
    EXPECT_EQ(calls, 2);
    // A null callback is accepted, and disposing then has to pass without a call or an exception.
    Disposer empty(nullptr);
    empty.Dispose();
}

}  // namespace
}  // namespace Game::Extensions
