/*
 * Checks the conversions of Camera between world, screen and viewport coordinates, its rays, its
 * fit to a canvas and the settings it rejects. Most conversions are tested as round trips or
 * against the canvas, while the perspective case uses positions worked out by hand. The pixel size
 * comes from a scoped Screen or from an explicit call on the camera, and the expected values
 * depend on it. Each test gets a new camera from the fixture, so settings do not carry over.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace Platform {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Removes from the offset its part along the ray and measures what is left, which is right only
// for a direction of unit length. It measures to the endless line, so a point behind the origin
// can also give 0.
float DistanceToLine(const Ray& ray, const Vector3& point) {
    Vector3 offset = point - ray.Origin();
    return glm::length(offset - ray.Direction() * glm::dot(offset, ray.Direction()));
}

// The object owns the camera and the transform, so it is declared first and must outlive both
// references.
struct CameraFixture : ::testing::Test {
    std::unique_ptr<SceneObject> object = std::make_unique<SceneObject>("Camera");
    Camera& camera = object->AddComponent<Camera>();
    Transform& transform = object->GetTransform();
};

TEST_F(CameraFixture, FittedUiCameraMapsPixelsExactlyLikeItsCanvasAcrossScreens) {
    auto canvasObject = std::make_unique<SceneObject>("Canvas", TransformKind::Rect);
    Canvas& canvas = canvasObject->AddComponent<Canvas>();
    camera.FitCanvas(&canvas);
    EXPECT_EQ(camera.Projection(), CameraProjection::Orthographic);
    const Vector2Int screens[] = {{540, 960}, {1000, 1600}, {1242, 2688}};
    for (Vector2Int size : screens) {
        Screen::Scope screen(ScreenInfo{size, Rect{}, 160.0f});
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // The orthographic size is half the visible height in canvas units: 960 pixels at a scale
        // factor of 0.5 would give 960 / (2 * 0.5) = 960.
        EXPECT_FLOAT_EQ(camera.OrthographicSize(),
                        static_cast<float>(size.y) / (2.0f * canvas.ScaleFactor()));
        const Vector2 W{size};
        // Two opposite corners, the centre, and a point at a quarter of the width and three
        // quarters of the height, which exposes swapped or flipped axes. The depth passed is the
        // plane distance of the canvas, since only there can both mappings agree.
        for (Vector2 pixel : {Vector2{0.0f}, W, W * 0.5f, Vector2{W.x * 0.25f, W.y * 0.75f}}) {
            Vector3 world = camera.ScreenToWorldPoint({pixel.x, pixel.y, canvas.PlaneDistance()});
            ExpectNear(world, canvas.ScreenToWorld(pixel), 1e-3f);
            ExpectNear(camera.WorldToScreenPoint(world), Vector3{pixel, canvas.PlaneDistance()}, 1e-3f);
        }
    }
}

TEST_F(CameraFixture, WorldToScreenAndBackRoundTripsForBothProjections) {
    Screen::Scope screen(ScreenInfo{{540, 960}, Rect{}, 160.0f});
    transform.SetPosition({3.0f, -2.0f, 10.0f});
    // Turning about all three axes keeps any world axis from lining up with a camera axis, so a
    // mixed-up rotation cannot cancel out.
    transform.SetLocalEulerAngles({20.0f, 150.0f, 10.0f});
    const Vector3 points[] = {
        {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, -5.0f}, {-1.0f, -6.0f, -20.0f}, {3.5f, -2.0f, 9.0f}};
    for (CameraProjection projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera.SetProjection(projection);
        for (const Vector3& point : points) {
            SCOPED_TRACE(static_cast<int>(projection));
            Vector3 screenPoint = camera.WorldToScreenPoint(point);
            EXPECT_NEAR(screenPoint.z, glm::dot(point - transform.Position(), transform.Forward()), 1e-4f)
                << "the third coordinate is the depth along the viewing axis";
            ExpectNear(camera.ScreenToWorldPoint(screenPoint), point, 1e-3f);
            Vector3 viewport = camera.WorldToViewportPoint(point);
            // Viewport coordinates are pixels divided by the screen size, so pixel (270, 480) is
            // (0.5, 0.5); the depth is not scaled.
            ExpectNear(viewport, Vector3{screenPoint.x / 540.0f, screenPoint.y / 960.0f, screenPoint.z},
                       1e-4f);
            ExpectNear(camera.ViewportToWorldPoint(viewport), point, 1e-3f);
        }
    }
}

TEST_F(CameraFixture, PerspectivePutsTheFrustumEdgesOnTheScreenEdges) {
    camera.SetPixelSize(1000.0f, 500.0f);
    camera.SetFieldOfView(60.0f);
    // Half of the 60 degree vertical field of view is 30 degrees, so at depth 10 the top edge lies
    // 10 * tan(30°), about 5.77, above the axis.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The screen is twice as wide as high, so the side edges lie at twice halfHeight: x = -2 *
    // halfHeight maps to pixel 0. At depth 5 the half width is 5 * tan(30°) * 2, which equals
    // halfHeight, so that x lands on pixel 1000.
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, {500.0f, 250.0f, 10.0f}},
        {{0.0f, halfHeight, 10.0f}, {500.0f, 500.0f, 10.0f}},
        {{-2.0f * halfHeight, -halfHeight, 10.0f}, {0.0f, 0.0f, 10.0f}},
        {{halfHeight, 0.0f, 5.0f}, {1000.0f, 250.0f, 5.0f}},  // half as deep: twice as far out
    };
    for (const Case& c : cases) {
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-4f);
    }
    // The depth here is 0, where a plain perspective divide would give infinity or NaN.
    Vector3 onTheCameraPlane = camera.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(onTheCameraPlane.x) && std::isfinite(onTheCameraPlane.y));
}

TEST_F(CameraFixture, RaysStartOnTheNearPlaneAndPassUnderTheirPixel) {
    Screen::Scope screen(ScreenInfo{{540, 960}, Rect{}, 160.0f});
    transform.SetPosition({1.0f, 2.0f, -3.0f});
    transform.SetLocalEulerAngles({10.0f, -35.0f, 0.0f});
    camera.SetNearClipPlane(0.5f);
    const Vector3 pixels[] = {{270.0f, 480.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {500.0f, 100.0f, 0.0f}};
    for (CameraProjection projection : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        camera.SetProjection(projection);
        for (const Vector3& pixel : pixels) {
            SCOPED_TRACE(static_cast<int>(projection));
            Ray ray = camera.ScreenPointToRay(pixel);
            ExpectNear(ray.Origin(), camera.ScreenToWorldPoint({pixel.x, pixel.y, 0.5f}), 1e-4f);
            // The point at depth 40 must lie on the ray as well, which ties the direction to the
            // pixel and not just the origin. The line test ignores the sign, so the next check
            // makes sure the ray points forward.
            EXPECT_LT(DistanceToLine(ray, camera.ScreenToWorldPoint({pixel.x, pixel.y, 40.0f})), 1e-3f);
            EXPECT_GT(glm::dot(ray.Direction(), transform.Forward()), 0.0f);
            // The third coordinate is 7 here and 0 in the screen call, yet both rays must match: a
            // ray takes its depth from the near plane.
            Ray viewportRay = camera.ViewportPointToRay({pixel.x / 540.0f, pixel.y / 960.0f, 7.0f});
            ExpectNear(viewportRay.Origin(), ray.Origin(), 1e-4f);
            ExpectNear(viewportRay.Direction(), ray.Direction(), 1e-5f);
        }
    }
    camera.SetProjection(CameraProjection::Orthographic);
    // Orthographic rays are parallel, so even a pixel far from the centre looks straight along the
    // viewing axis.
    ExpectNear(camera.ScreenPointToRay({10.0f, 900.0f, 0.0f}).Direction(), transform.Forward(), 1e-5f);
    camera.SetProjection(CameraProjection::Perspective);
    // With a near distance of 0 the ray starts at the eye itself. A direction taken from the eye
    // to that origin would have no length, so it has to come from elsewhere.
    camera.SetNearClipPlane(0.0f);
    Ray fromTheEye = camera.ScreenPointToRay({270.0f, 480.0f, 0.0f});
    ExpectNear(fromTheEye.Origin(), transform.Position(), 1e-5f);
    ExpectNear(fromTheEye.Direction(), transform.Forward(), 1e-5f);
}

TEST_F(CameraFixture, InvalidSettingsThrow) {
    EXPECT_THROW(camera.SetFieldOfView(0.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetFieldOfView(180.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetOrthographicSize(0.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetPixelSize(0.0f, 10.0f), std::invalid_argument);
    // NaN compares false with everything, so a check such as "size <= 0" alone would let it
    // through.
    EXPECT_THROW(camera.SetPixelSize(10.0f, std::nanf("")), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
