/*
 * Connects scene-file data to the UI components: each registered name comes with a reader that
 * fills a component from its properties.
 */
#include "game/ui/support/ui_support_components.h"

#include "game/ui/support/canvas_helper.h"
#include "game/ui/support/ui_line_connector_modified.h"
#include "platform/scene/component_registry.h"

namespace Game::Ui {
namespace {

void ReadConnector(Tools::UiLineConnectorModified& connector, Platform::ComponentProperties& properties) {
    // Set only when present, so a connector without the property keeps the rectangles it already
    // has.
    if (properties.Has("transforms")) {
        connector.SetTransforms(properties.GetRefs<Platform::RectTransform>("transforms"));
    }
    // The current value serves as the default here and below, so an absent property changes
    // nothing.
    float thickness = properties.GetFloat("thickness", connector.Thickness());
    // Written as a negation so that NaN, for which every comparison is false, is refused along
    // with negative widths; 0 passes.
    if (!(thickness >= 0.0f)) {
        properties.Fail("thickness", "expects a width of 0 or more");
    }
    connector.SetThickness(thickness);
    connector.SetColor(properties.GetColor("color", connector.GetColor()));
    connector.SetRaycastTarget(properties.GetBool("raycastTarget", connector.RaycastTarget()));
    connector.SetEnabled(properties.GetBool("enabled", connector.IsEnabled()));
    connector.SetActivityController(properties.GetRef<Platform::Image>("activityController"));
}

}  // namespace

void RegisterUiSupportComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Tools::UiLineConnectorModified>("UiLineConnectorModified", ReadConnector);
    registry.Register<CanvasHelper>("CanvasHelper",
                                    [](CanvasHelper& helper, Platform::ComponentProperties& properties) {
                                        helper.SetCanvas(properties.GetRef<Platform::Canvas>("canvas"));
                                    });
}

}  // namespace Game::Ui
