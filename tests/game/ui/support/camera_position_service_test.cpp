/*
 * Points are converted here between screen pixels, the world of the 3D camera and the space in
 * front of the UI camera. The fixture places both cameras and a canvas on a fixed screen; each
 * test makes a service from them and compares its results with the canvas's or the camera's own
 * projection. Converted points lie 100.01 units further along z, which is the canvas plane
 * distance plus 0.01, read once when the service is made.
 */
#include "game/ui/support/camera_position_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/scene_object.h"
#include "platform/ui/screen.h"

namespace Game {
namespace {

using Platform::Vector2;
using Platform::Vector3;

// Each axis is compared separately, so a failure shows which coordinate is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The main scene's three pieces: a perspective 3D camera looking down at the table, the UI camera at
// the origin facing +Z fitted to the main canvas (plane distance 100), on a 540x960 screen.
struct CameraPositionServiceTest : ::testing::Test {
    // Declared first, so this screen is in force while the canvas and cameras are set up and until
    // they are gone.
    Platform::Screen::Scope screen{Platform::ScreenInfo{{540, 960}, Platform::Rect{}, 160.0f}};
    // The objects are held by pointer so that a test can destroy one early; the component
    // references beside them are invalid after that. Members are destroyed in reverse order, so
    // the canvas outlives the UI camera fitted to it.
    std::unique_ptr<Platform::SceneObject> canvasObject =
        std::make_unique<Platform::SceneObject>("Canvas", Platform::TransformKind::Rect);
    Platform::Canvas& canvas = canvasObject->AddComponent<Platform::Canvas>();
    std::unique_ptr<Platform::SceneObject> uiCameraObject =
        std::make_unique<Platform::SceneObject>("UiCamera");
    Platform::Camera& uiCamera = uiCameraObject->AddComponent<Platform::Camera>();
    std::unique_ptr<Platform::SceneObject> sceneCameraObject =
        std::make_unique<Platform::SceneObject>("MainCamera");
    Platform::Camera& sceneCamera = sceneCameraObject->AddComponent<Platform::Camera>();

    CameraPositionServiceTest() {
        canvas.SetPlaneDistance(100.0f);
        uiCamera.FitCanvas(&canvas);
        // Ten units up and ten back with a 45 degree downward pitch points the camera straight at
        // the world origin, sqrt(100 + 100) = 14.14 units away.
        sceneCameraObject->GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        sceneCameraObject->GetTransform().SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
    }
};

TEST_F(CameraPositionServiceTest, ScreenTo3dPositionLiesUnderThePointerJustBeyondTheCanvasPlane) {
    CameraPositionService service(sceneCamera, uiCamera, canvas);
    canvas.SetPlaneDistance(50.0f);  // the offset was fixed when the service was made
    for (float cameraZ : {0.0f, -20.0f}) {
        uiCameraObject->GetTransform().SetPosition({0.0f, 0.0f, cameraZ});
        for (Vector2 pixel :
             {Vector2{0.0f}, Vector2{540.0f, 960.0f}, Vector2{270.0f, 480.0f}, Vector2{13.0f, 701.0f}}) {
            SCOPED_TRACE(cameraZ);
            Vector3 world = service.ScreenTo3dPosition(pixel);
            // The depth follows the UI camera: with the camera at z = -20 it is -20 + 100.01 =
            // 80.01. The plane distance of 50 set above plays no part in it.
            EXPECT_FLOAT_EQ(world.z, cameraZ + 100.01f);
            Vector2 underPointer = canvas.ScreenToCanvas(pixel);
            EXPECT_NEAR(world.x, underPointer.x, 1e-3f);
            EXPECT_NEAR(world.y, underPointer.y, 1e-3f);
        }
    }
}

TEST_F(CameraPositionServiceTest, World3dTo2dKeepsThePixelAndTheDepth) {
    CameraPositionService service(sceneCamera, uiCamera, canvas);
    // The table's centre is straight ahead of the 3D camera, sqrt(200) units deep.
    ExpectNear(service.World3dTo2dPosition({0.0f, 0.0f, 0.0f}), {0.0f, 0.0f, std::sqrt(200.0f) + 100.01f});
    // The origin projects to the middle of the screen, where x and y are zero anyway. This
    // off-centre point shows that both are really converted.
    Vector3 item{2.0f, 0.0f, 1.0f};
    Vector3 screenPoint = sceneCamera.WorldToScreenPoint(item);
    Vector3 converted = service.World3dTo2dPosition(item);
    Vector2 underPixel = canvas.ScreenToCanvas(Vector2{screenPoint});
    // The x and y come from the pixel on the canvas, the z from the depth seen by the 3D camera.
    // For the origin above that gives about 14.14 + 100.01 = 114.15.
    ExpectNear(converted, {underPixel.x, underPixel.y, screenPoint.z + 100.01f});
}

TEST_F(CameraPositionServiceTest, RaysAndTransformsComeFromTheRightCameras) {
    CameraPositionService service(sceneCamera, uiCamera, canvas);
    EXPECT_EQ(&service.Camera3dTransform(), &sceneCameraObject->GetTransform());
    EXPECT_EQ(&service.Camera2dTransform(), &uiCameraObject->GetTransform());
    Vector3 forward = sceneCameraObject->GetTransform().Forward();
    // On a 540x960 screen pixel (270, 480) and view point (0.5, 0.5) are both the centre, so both
    // rays must run along the camera's forward axis.
    ExpectNear(service.GetRayFromScreenPoint({270.0f, 480.0f, 0.0f}).Direction(), forward, 1e-5f);
    ExpectNear(service.GetRayFromViewPoint3d({0.5f, 0.5f, 0.0f}).Direction(), forward, 1e-5f);
    // The view point (0, 0) and the pixel (0, 0) name the same corner, so the two rays must start
    // at the same place.
    Platform::Ray corner = service.GetRayFromViewPoint3d({0.0f, 0.0f, 0.0f});
    ExpectNear(corner.Origin(), service.GetRayFromScreenPoint({0.0f, 0.0f, 0.0f}).Origin(), 1e-4f);

    // Ray calls need the 3D camera and must throw once it is gone. ScreenTo3dPosition works from
    // the UI camera and canvas alone, so it must go on working.
    sceneCameraObject.reset();
    EXPECT_THROW(service.GetRayFromScreenPoint({0.0f, 0.0f, 0.0f}), std::logic_error);
    EXPECT_NO_THROW(service.ScreenTo3dPosition({0.0f, 0.0f}));
}

}  // namespace
}  // namespace Game
