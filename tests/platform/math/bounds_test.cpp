/*
 * Checks the box, ray and colour value types with small numbers that can be worked out by hand. A
 * box is built from its centre and full size but stores half sizes, and most of its tests follow
 * from that. The rest cover growing a box, its closest point, unit directions and default opacity.
 */
#include "platform/math/bounds.h"

#include <gtest/gtest.h>

#include "platform/math/color.h"
#include "platform/math/ray.h"

namespace Platform {
namespace {

TEST(Bounds, MinMaxSizeAndEncapsulate) {
    Bounds box(Vector3{0, 0, 0}, Vector3{2, 4, 6});
    EXPECT_EQ(box.Min(), (Vector3{-1, -2, -3}));
    EXPECT_EQ(box.Max(), (Vector3{1, 2, 3}));
    // Growing moves just the side that is too near: x now runs from -1 to 3, so the centre moves
    // to 1.
    box.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(box.Min(), (Vector3{-1, -2, -3}));
    EXPECT_EQ(box.Max(), (Vector3{3, 2, 3}));
    EXPECT_EQ(box.center, (Vector3{1, 0, 0}));
    // This box spans y from 9 to 11, which lifts the top to 11.
    box.Encapsulate(Bounds(Vector3{0, 10, 0}, Vector3{0, 2, 0}));
    EXPECT_EQ(box.Max(), (Vector3{3, 11, 3}));
    box.SetSize(Vector3{2, 2, 2});
    EXPECT_EQ(box.extents, (Vector3{1, 1, 1}));
}

TEST(Bounds, ContainsClosestPointAndSqrDistance) {
    const Bounds box(Vector3{0, 0, 0}, Vector3{2, 2, 2});
    EXPECT_TRUE(box.Contains(Vector3{1, 1, 1}));
    EXPECT_TRUE(box.Contains(Vector3{0, 0, 0}));
    EXPECT_FALSE(box.Contains(Vector3{1.01f, 0, 0}));
    // Each axis is clamped by itself: 5 becomes 1, 0.5 stays and -3 becomes -1.
    EXPECT_EQ(box.ClosestPoint(Vector3{5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
    EXPECT_EQ(box.ClosestPoint(Vector3{0.5f, 0, 0}), (Vector3{0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3{4, 5, 0}), 9.0f + 16.0f);
    EXPECT_EQ(box.SqrDistance(Vector3{0.2f, 0, 0}), 0.0f);
}

TEST(Ray, KeepsItsDirectionAtUnitLength) {
    const Ray ray(Vector3{1, 2, 3}, Vector3{0, 0, -5});
    EXPECT_EQ(ray.Direction(), (Vector3{0, 0, -1}));
    EXPECT_EQ(ray.GetPoint(2), (Vector3{1, 2, 1}));
    // A zero direction has no unit length form and stays zero instead of becoming NaN.
    EXPECT_EQ(Ray(Vector3{0.0f}, Vector3{0.0f}).Direction(), Vector3{0.0f});
    EXPECT_EQ(Ray().Direction(), (Vector3{0, 0, 1}));
}

TEST(Color, ThreeChannelsAreOpaque) {
    EXPECT_EQ((Color{1, 0, 0}).a, 1.0f);
    EXPECT_EQ(Color{}, (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace Platform
