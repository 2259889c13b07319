/*
 * Parses scene text holding UI components and checks the objects that come out, or the error when
 * a property is bad. The fixture registers the UI component types and hands the registry through a
 * template library to the scene reader. One large scene covers the good values; a table of broken
 * components, each put into the same small scene, covers the messages.
 */
#include "platform/ui/ui_components.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_line_connector.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;

class UiComponentsTest : public ::testing::Test {
public:
    // The types must be registered before the first parse, since the scene text names them by
    // their type strings.
    UiComponentsTest() { RegisterUiComponents(registry); }

    SceneFileReader::SceneFile Parse(const std::string& text) {
        // The file name given here is the one that error messages start with.
        return reader.ParseScene(text, "scenes/ui.json");
    }

    // The order of these members matters: the library is built from the content root and the
    // registry, and the reader from the library.
    Testing::ContentFolder content;
    ComponentRegistry registry;
    TemplateLibrary templates{content.Root(), registry};
    SceneFileReader reader{templates};
};

TEST_F(UiComponentsTest, SceneFilesCreateUiComponentsWithTheirProperties) {
    // References between nodes are written as full paths from the root's name. The scroll view
    // names its grid before that child appears in the text, so references can be resolved only
    // once the whole tree exists.
    SceneFileReader::SceneFile file = Parse(R"({"name": "Ui", "roots": [
        {"name": "Canvas", "rect": "fill",
         "components": [{"type": "Canvas", "planeDistance": 50, "sortingOrder": 2, "scaleMode": "matchWidthOrHeight", "match": 1}],
         "children": [
            {"name": "Bar", "components": [{"type": "Image", "color": "#ff0000", "fill": "horizontal", "fillAmount": 0.5,
                                            "raycastTarget": false, "sprite": "icons/bar.png", "sliceBorder": 6}]},
            {"name": "Label", "components": [{"type": "Text", "text": "Cook", "fontSize": 48, "alignment": "center",
                                              "verticalAlignment": "middle", "wrap": false}]},
            {"name": "Cook", "components": [{"type": "Image", "sliceBorder": [1, 2, 3, 4]},
                                            {"type": "Button", "interactable": false, "targetGraphic": "Canvas/Bar",
                                             "pressedColor": [0.5, 0.5, 0.5]}]},
            {"name": "List", "components": [{"type": "ScrollRect", "content": "Canvas/List/Grid", "movementType": "clamped",
                                             "inertia": false}],
             "children": [{"name": "Grid", "components": [{"type": "GridLayoutGroup", "cellSize": [120, 120],
                                                            "spacing": [8, 8], "columns": 5, "padding": [1, 2, 3, 4],
                                                            "fitHeight": true},
                                                           {"type": "Animator", "clips": [{"name": "Appear", "tracks": [
                                                               {"property": "scale", "keys": [{"time": 0.25, "value": 1}]}]}]}]}]},
            {"name": "Line", "components": [{"type": "UiLineConnector", "transforms": ["Canvas/Bar", "Canvas/Cook"],
                                             "thickness": 3, "enabled": false}]}]}]})");
    // Find looks below the root, so its paths leave out the root's name: the file's 'Canvas/Bar'
    // is 'Bar' here.
    SceneObject& root = *file.roots.at(0);
    const Canvas& canvas = *root.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.PlaneDistance(), 50.0f);
    EXPECT_EQ(canvas.SortingOrder(), 2);
    EXPECT_EQ(canvas.ScaleMode(), CanvasScaleMode::MatchWidthOrHeight);

    const Image& bar = *root.Find("Bar")->GetComponent<Image>();
    // A six-digit colour has no alpha, so it must come out fully opaque.
    EXPECT_EQ(bar.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(bar.Fill(), FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.5f);
    EXPECT_FALSE(bar.RaycastTarget());
    EXPECT_EQ(bar.Sprite(), "icons/bar.png");
    // A single number stands for all four sides; a list of four is taken as left, right, top,
    // bottom, as the next check shows.
    EXPECT_EQ(bar.Slice(), (RectOffset{6, 6, 6, 6}));
    EXPECT_EQ(root.Find("Cook")->GetComponent<Image>()->Slice(), (RectOffset{1, 2, 3, 4}));

    const Text& label = *root.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "Cook");
    EXPECT_FLOAT_EQ(label.FontSize(), 48.0f);
    EXPECT_EQ(label.Alignment(), TextAlignment::Center);
    EXPECT_EQ(label.VerticalAlignment(), TextVerticalAlignment::Middle);
    EXPECT_FALSE(label.Wrap());

    const Button& cook = *root.Find("Cook")->GetComponent<Button>();
    EXPECT_FALSE(cook.Interactable());
    // Comparing addresses shows that the path led to the very image in this scene and not to an
    // equal one.
    EXPECT_EQ(cook.TargetGraphic(), &bar);
    // Three numbers are enough for a colour; the alpha is then 1.
    EXPECT_EQ(cook.Colors().pressed, (Color{0.5f, 0.5f, 0.5f, 1.0f}));

    const ScrollRect& list = *root.Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(list.Content(), root.Find("List/Grid")->GetRectTransform());
    EXPECT_EQ(list.MovementType(), ScrollMovementType::Clamped);
    EXPECT_FALSE(list.Inertia());

    const GridLayoutGroup& grid = *root.Find("List/Grid")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid.ColumnCount(), 5);
    EXPECT_EQ(grid.CellSize(), Vector2(120, 120));
    EXPECT_EQ(grid.Padding(), (RectOffset{1, 2, 3, 4}));
    EXPECT_TRUE(grid.FitHeightToContent());
    const Animator& animator = *root.Find("List/Grid")->GetComponent<Animator>();
    // The size must hold before the clip is read, so this check ends the test if it fails.
    ASSERT_EQ(animator.Clips().size(), 1u);
    // A clip is known by the hash of its name, not by the text.
    EXPECT_EQ(animator.Clips()[0].id, Animator::StringToHash("Appear"));
    // No duration is given in the scene; it comes from the time of the clip's only key.
    EXPECT_FLOAT_EQ(animator.Clips()[0].duration, 0.25f);

    const UiLineConnector& line = *root.Find("Line")->GetComponent<UiLineConnector>();
    ASSERT_EQ(line.Transforms().size(), 2u);
    // The second entry is checked because it shows that the order of the list is kept.
    EXPECT_EQ(line.Transforms()[1].Get(), root.Find("Cook")->GetRectTransform());
    // The connector is disabled by the scene text, and its references are filled in all the same.
    EXPECT_FALSE(line.IsEnabled());
}

// One broken component: a name for the test, the JSON object put into the scene, and a part of the
// message it must cause.
struct BadProperty {
    const char* name;
    const char* component;
    const char* message;
};

class UiComponentsErrorTest : public UiComponentsTest, public ::testing::WithParamInterface<BadProperty> {};

TEST_P(UiComponentsErrorTest, BadPropertiesNameTheFileNodeComponentAndKey) {
    // The expected position 2:41 depends on this layout. The component starts on the second line
    // after 8 spaces and 32 characters of node text, so a change to the indent or the node name
    // moves the column.
    std::string text =
        std::string(R"({"name": "Ui", "roots": [{"name": "Canvas", "rect": "fill", "children": [
        {"name": "Node", "components": [)") +
        GetParam().component + "]}]}]}";
    // The error is caught by hand because its message is read. If the parse succeeds, FAIL ends
    // the test; an error of another type is not caught here and fails it as well.
    try {
        Parse(text);
        FAIL() << "no error";
    } catch (const SceneFileError& error) {
        // The prefix gives file, line and column, then the path inside the JSON, then the node's
        // path in the scene, and is the same in each case because only the component's own text
        // differs.
        EXPECT_THAT(error.what(),
                    HasSubstr("scenes/ui.json:2:41: /roots/0/children/0/components/0: node 'Canvas/Node'"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// The cases cover an unknown key, unknown choices, numbers out of range and lists of the wrong
// length. In the bad clip the message must lead down to the track inside the property, and the
// unknown track property is what it names, although the key list is empty too.
INSTANTIATE_TEST_SUITE_P(
    Properties, UiComponentsErrorTest,
    ::testing::Values(
        BadProperty{"UnknownKey", R"({"type": "Image", "spirte": "icons/a.png"})",
                    "Image has no property 'spirte'"},
        BadProperty{"UnknownChoice", R"({"type": "Image", "fill": "radial"})",
                    R"(is "radial"; use one of "none", "horizontal", "vertical")"},
        BadProperty{"NegativeSliceBorder", R"({"type": "Image", "sliceBorder": [4, 4, -1, 4]})",
                    "property 'sliceBorder' expects sprite pixels of 0 or more"},
        BadProperty{"ShortSliceBorder", R"({"type": "Image", "sliceBorder": [4, 4]})",
                    "one number for every side, or [left, right, top, bottom]"},
        BadProperty{"ZeroColumns", R"({"type": "GridLayoutGroup", "columns": 0})", "at least 1 column"},
        BadProperty{"ShortPadding", R"({"type": "GridLayoutGroup", "padding": [1, 2]})",
                    "[left, right, top, bottom]"},
        BadProperty{
            "BadClip",
            R"({"type": "Animator", "clips": [{"name": "Appear", "tracks": [{"property": "spin", "keys": []}]}]})",
            R"(property 'clips' clip 'Appear', track 0, property: is "spin")"},
        BadProperty{"NegativeFontSize", R"({"type": "Text", "fontSize": -3})", "expects a positive size"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
