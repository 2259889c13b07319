/*
 * Component settings and references are read from scene text and compared with the objects they
 * should point to. The component types go into a registry, the template library and the reader are
 * built on top of it, and one small scene is parsed. The test then looks up each object in the
 * parsed tree and checks what its component holds.
 */
#include "game/ui/support/ui_support_components.h"

#include <gtest/gtest.h>

#include "game/ui/support/canvas_helper.h"
#include "game/ui/support/ui_line_connector_modified.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"

namespace Game::Ui {
namespace {

TEST(UiSupportComponentsTest, SceneFilesSetTheConnectorAndTheCanvasHelper) {
    Platform::Testing::ContentFolder content;
    Platform::ComponentRegistry registry;
    // The scene text also uses Canvas and Image, so these are registered by hand next to the UI
    // support components. The types have to be known before the text is parsed.
    registry.Register<Platform::Canvas>("Canvas");
    registry.Register<Platform::Image>("Image");
    RegisterUiSupportComponents(registry);
    Platform::TemplateLibrary templates{content.Root(), registry};
    Platform::SceneFileReader reader{templates};
    // References in the text are paths that begin with the root's name, such as "Canvas/A". They
    // may point to a parent, as the canvas of SafeArea does, or to siblings, as those of Line do.
    auto file = reader.ParseScene(R"({"name": "Main", "roots": [
        {"name": "Canvas", "rect": "fill", "components": [{"type": "Canvas"}], "children": [
            {"name": "SafeArea", "rect": "fill", "components": [{"type": "CanvasHelper", "canvas": "Canvas"}]},
            {"name": "A", "rect": {"size": [10, 10]}},
            {"name": "B", "rect": {"size": [10, 10]}},
            {"name": "Hint", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}]},
            {"name": "Line", "rect": "fill", "components": [{"type": "UiLineConnectorModified",
                "transforms": ["Canvas/A", "Canvas/B"], "thickness": 4, "activityController": "Canvas/Hint"}]}
        ]}]})",
                                  "scenes/main.json");
    // The tree is examined straight from the parse result without being added to a scene, so the
    // references are already resolved by the parse. Find takes paths below this root, hence "Line"
    // and not "Canvas/Line".
    Platform::SceneObject& canvas = *file.roots.front();
    const auto* helper = canvas.Find("SafeArea")->GetComponent<CanvasHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetCanvas(), canvas.GetComponent<Platform::Canvas>());
    const auto* connector = canvas.Find("Line")->GetComponent<Tools::UiLineConnectorModified>();
    ASSERT_NE(connector, nullptr);
    // The size is asserted first because the next line indexes the second entry. Finding B there
    // also shows that the order in the file is kept.
    ASSERT_EQ(connector->Transforms().size(), 2u);
    EXPECT_EQ(connector->Transforms()[1].Get(), canvas.Find("B")->GetRectTransform());
    // The text has a whole number, 4, which must arrive as a float.
    EXPECT_FLOAT_EQ(connector->Thickness(), 4.0f);
    EXPECT_EQ(connector->ActivityController(), canvas.Find("Hint")->GetComponent<Platform::Image>());
}

}  // namespace
}  // namespace Game::Ui
