/*
 * Reads a camera's scene file properties into a Camera through its setters, and registers that
 * reader under the component's name. Numeric properties that are absent fall back to the camera's
 * present value.
 */
#include "platform/camera/camera_components.h"

#include <stdexcept>
#include <string>

#include "platform/camera/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/canvas.h"

namespace Platform {
namespace {

void ReadCamera(Camera& camera, ComponentProperties& properties) {
    std::string projection = properties.GetString("projection", "perspective");
    if (projection == "perspective") {
        camera.SetProjection(CameraProjection::Perspective);
    } else if (projection == "orthographic") {
        camera.SetProjection(CameraProjection::Orthographic);
    } else {
        properties.Fail("projection",
                        "expects \"perspective\" or \"orthographic\", not \"" + projection + "\"");
    }
    // The setter holds the range check; its exception is turned into a failure that names the
    // property in the scene file.
    try {
        camera.SetFieldOfView(properties.GetFloat("fieldOfView", camera.FieldOfView()));
    } catch (const std::invalid_argument&) {
        properties.Fail("fieldOfView", "expects an angle between 0 and 180 degrees");
    }
    try {
        camera.SetOrthographicSize(properties.GetFloat("orthographicSize", camera.OrthographicSize()));
    } catch (const std::invalid_argument&) {
        properties.Fail("orthographicSize", "expects a positive half height");
    }
    camera.SetNearClipPlane(properties.GetFloat("nearClip", camera.NearClipPlane()));
    camera.SetFarClipPlane(properties.GetFloat("farClip", camera.FarClipPlane()));
    // The canvas comes last: fitting forces the orthographic projection whatever "projection"
    // said, and fitting earlier would make OrthographicSize() above return the canvas's half
    // height as the default to store.
    if (const Canvas* canvas = properties.GetRef<Canvas>("canvas")) {
        camera.FitCanvas(canvas);
    }
}

}  // namespace

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera", ReadCamera);
}

}  // namespace Platform
