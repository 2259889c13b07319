/*
 * Builds small scenes from JSON and checks the Camera component that comes out. The fixture
 * registers Canvas and the camera components, then a helper wraps the property text of each test
 * in a scene with a canvas and a camera. One test reads the settings back from the loaded
 * component, the other expects an error that names the offending property.
 */
#include "platform/camera/camera_components.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

struct CameraComponentsTest : ::testing::Test {
    CameraComponentsTest() {
        registry.Register<Canvas>("Canvas");
        RegisterCameraComponents(registry);
    }
    // The text is spliced in after the "type" member, so it must be one or more JSON members
    // without braces or a leading comma.
    SceneFileReader::SceneFile Parse(const std::string& cameraProperties) {
        return reader.ParseScene(R"({"name": "Main", "roots": [
            {"name": "Canvas", "rect": {"size": [1080, 1920]},
             "components": [{"type": "Canvas"}]},
            {"name": "UiCamera", "components": [{"type": "Camera", )" +
                                     cameraProperties + R"(}]}]})",
                                 "scenes/main.json");
    }

    // Members are built in this order: the templates take the content root and the registry, and
    // the reader takes the templates.
    Testing::ContentFolder content;
    ComponentRegistry registry;
    TemplateLibrary templates{content.Root(), registry};
    SceneFileReader reader{templates};
};

TEST_F(CameraComponentsTest, ReadsTheSettingsAndTheFittedCanvas) {
    auto file = Parse(R"("canvas": "Canvas", "nearClip": 0.1, "farClip": 500, "fieldOfView": 40)");
    const Camera* camera = file.roots[1]->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->FittedCanvas(), file.roots[0]->GetComponent<Canvas>());
    // The JSON gives no projection; fitting a canvas is what makes the camera orthographic.
    EXPECT_EQ(camera->Projection(), CameraProjection::Orthographic);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 500.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
}

TEST_F(CameraComponentsTest, BadValuesNameTheProperty) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("projection": "fisheye")", "projection"},
        {R"("fieldOfView": 0)", "fieldOfView"},
        {R"("orthographicSize": -1)", "orthographicSize"},
    };
    for (const auto& [properties, key] : cases) {
        try {
            Parse(properties);
            // Reached only when no error was thrown.
            ADD_FAILURE() << properties << " was accepted";
        } catch (const SceneFileError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(key));
        }
    }
}

}  // namespace
}  // namespace Platform
