#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::Ui {

// Registers the shared UI pieces for scene files, with their properties (all optional):
//   UiLineConnectorModified  transforms [paths], thickness, color, raycastTarget, enabled,
//                            activityController (path of an Image)
//   CanvasHelper             canvas (path of a Canvas)
// Throws std::logic_error when a name is already registered.
void RegisterUiSupportComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::Ui
