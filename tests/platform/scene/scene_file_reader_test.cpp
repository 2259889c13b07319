/*
 * Checks that JSON scene text becomes a tree of objects with the right transforms, component
 * values and references, and that bad text gives an error naming the place. The fixture registers
 * two component types, writes a template file and passes the same registry to the template library
 * that the reader uses. One test reads a full scene from the content folder and inspects the
 * result; another feeds short broken scenes to the parser and matches the messages. References are
 * written as paths that start with a root's name, or as template file names, and end up as
 * pointers into the built tree or into the library.
 */
#include "platform/scene/scene_file_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/clone_map.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;

// Plain values of three kinds, a number, a colour and a string, for testing how properties are
// read.
class Tint : public CopyableComponent<Tint> {
public:
    float speed = 0.0f;
    Color color;
    std::string sprite;
};

// Holds the forms a reference can take: a handle, a raw pointer, a list of pointers and a pointer
// to a template.
class Linker : public CopyableComponent<Linker> {
public:
    ObjectRef<SceneObject> target;
    Transform* anchor = nullptr;
    std::vector<Tint*> tints;
    SceneObject* cellTemplate = nullptr;

    // Runs on a copy, whose members still point into the tree it was copied from, and redirects
    // them to the matching copies. A reference member added to this class needs a line here if it
    // points within the copied tree. cellTemplate is left alone because it names an object held by
    // the template library.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(target);
        map.Remap(anchor);
        // Taken by reference to the pointer, so that Remap changes the entry in the vector and not
        // a local copy.
        for (Tint*& tint : tints) {
            map.Remap(tint);
        }
    }
};

class SceneFileReaderTest : public ::testing::Test {
protected:
    SceneFileReaderTest() {
        // The lambda reads the properties by name, each with a default for when the JSON leaves it
        // out. A name in the JSON that the component does not have is reported as an error.
        registry.Register<Tint>("Tint", [](Tint& tint, ComponentProperties& properties) {
            tint.speed = properties.GetFloat("speed", 0.0f);
            tint.color = properties.GetColor("color", Color{1.0f, 1.0f, 1.0f, 1.0f});
            tint.sprite = properties.GetString("sprite", "");
        });
        registry.Register<Linker>("Linker", [](Linker& linker, ComponentProperties& properties) {
            linker.target = properties.GetRef<SceneObject>("target");
            linker.anchor = properties.GetRef<Transform>("anchor");
            linker.tints = properties.GetRefs<Tint>("tints");
            // Unlike the three above, this value is a template file in the JSON, and it resolves
            // to the library's own object.
            linker.cellTemplate = properties.GetRef<SceneObject>("template");
        });
        // The target path starts with the template's own root name, Cell. It is resolved within
        // the template, so copies can be renamed without breaking it.
        content.Write("templates/cell.json", R"({"root": {
            "name": "Cell", "rect": {"size": [100, 100]},
            "components": [{"type": "Linker", "target": "Cell/Icon"}],
            "children": [{"name": "Icon", "rect": "fill", "components": [{"type": "Tint", "color": "#ff000080"}]}]
        }})");
    }

    // The path is not read from disk; it only labels the text in error messages.
    SceneFileReader::SceneFile Parse(const std::string& text) {
        return reader.ParseScene(text, "scenes/test.json");
    }

    // Built top to bottom, each from those above it: the library needs the folder and the
    // registry, the reader needs the library. The component types are registered after that, in
    // the constructor body, before anything is parsed.
    Testing::ContentFolder content;
    ComponentRegistry registry;
    TemplateLibrary templates{content.Root(), registry};
    SceneFileReader reader{templates};
};

TEST_F(SceneFileReaderTest, BuildsNodesTransformsComponentsReferencesAndTemplateCopies) {
    // Table's first reference names Cell1, which appears later in the text, so references can be
    // resolved only once the nodes exist. Cell1 also overrides the Linker it gets from the
    // template, and Cell0 does not, which lets the two copies be compared.
    content.Write("scenes/main.json", R"({"name": "MainScene", "roots": [
        {"name": "Canvas", "rect": {"size": [1080, 1920]}, "layer": 5, "children": [
            {"name": "Table",
             "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "offsetMin": [20, 0], "offsetMax": [-20, -100]},
             "components": [{"type": "Linker", "target": "Canvas/Table/Cell1", "anchor": "Canvas/Table/Cell0/Icon",
                             "tints": ["Canvas/Table/Cell0/Icon", "Canvas/Table/Cell1/Icon"],
                             "template": "templates/cell.json"}],
             "children": [
                {"template": "templates/cell.json", "name": "Cell0", "rect": {"anchor": [0, 1], "position": [60, -60]}},
                {"template": "templates/cell.json", "name": "Cell1", "active": false,
                 "overrides": [{"type": "Linker", "target": "Canvas/Table"}]}]}]},
        {"name": "World", "position": [1, 2, 3], "scale": 2, "rotation": [0, 90, 0],
         "components": [{"type": "Tint", "speed": 1.5, "sprite": "icons/x.png", "color": [0, 1, 0]}]}
    ]})");
    SceneFileReader::SceneFile scene = reader.ReadScene("scenes/main.json");
    // The roots are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(scene.roots.size(), 2u);
    EXPECT_EQ(scene.name, "MainScene");
    SceneObject& canvas = *scene.roots[0];
    SceneObject& table = *canvas.Find("Table");
    SceneObject& cell0 = *table.Find("Cell0");
    SceneObject& cell1 = *table.Find("Cell1");
    EXPECT_EQ(canvas.Layer(), 5);
    ASSERT_NE(table.GetRectTransform(), nullptr) << "nodes under a rectangle get one";
    Rect tableRect = table.GetRectTransform()->WorldRect();
    // The anchors cover the upper half of the canvas, x -540 to 540 and y 0 to 960. The offsets
    // pull this in to x -520 to 520 and y 0 to 860, hence 1040 by 860.
    EXPECT_FLOAT_EQ(tableRect.x, -520.0f);
    EXPECT_FLOAT_EQ(tableRect.y, 0.0f);
    EXPECT_FLOAT_EQ(tableRect.width, 1040.0f);
    EXPECT_FLOAT_EQ(tableRect.height, 860.0f);
    // The node's own rect sets only anchor and position; the 50 is half the width of 100 that
    // still comes from the template.
    EXPECT_FLOAT_EQ(cell0.GetRectTransform()->WorldRect().x, -520.0f + 60.0f - 50.0f);

    const Linker& tableLinker = *table.GetComponent<Linker>();
    EXPECT_EQ(tableLinker.target.Get(), &cell1) << "a reference may point forward";
    EXPECT_EQ(tableLinker.anchor, &cell0.Find("Icon")->GetTransform());
    ASSERT_EQ(tableLinker.tints.size(), 2u);
    EXPECT_EQ(tableLinker.tints[1], cell1.Find("Icon")->GetComponent<Tint>());
    // Comparing addresses shows that the library hands out one object per path and that the
    // reference is to it, not to a copy.
    EXPECT_EQ(tableLinker.cellTemplate, &templates.Get("templates/cell.json"));

    EXPECT_EQ(cell0.Name(), "Cell0");
    EXPECT_EQ(cell0.GetComponent<Linker>()->target.Get(), cell0.Find("Icon"))
        << "copies point into themselves";
    EXPECT_EQ(cell1.GetComponent<Linker>()->target.Get(), &table) << "overrides reach the copy's components";
    EXPECT_FALSE(cell1.ActiveSelf());
    SceneObject& cellTemplate = templates.Get("templates/cell.json");
    // Read after both copies were made and one was overridden: the template's own reference must
    // still point at its own icon.
    EXPECT_EQ(cellTemplate.GetComponent<Linker>()->target.Get(), cellTemplate.Find("Icon"));
    Color icon = cell0.Find("Icon")->GetComponent<Tint>()->color;
    EXPECT_FLOAT_EQ(icon.r, 1.0f);
    EXPECT_FLOAT_EQ(icon.g, 0.0f);
    // The last two hex digits are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(icon.a, 128.0f / 255.0f, 1e-6f);

    SceneObject& world = *scene.roots[1];
    EXPECT_EQ(world.GetRectTransform(), nullptr);
    // World is a root, so its world position equals the local one from the file.
    EXPECT_FLOAT_EQ(world.GetTransform().Position().z, 3.0f);
    EXPECT_FLOAT_EQ(world.GetTransform().LocalScale().y, 2.0f);
    // A turn of 90 degrees about y brings the forward direction onto the x axis.
    EXPECT_NEAR(world.GetTransform().Forward().x, 1.0f, 1e-5f);
    const Tint& tint = *world.GetComponent<Tint>();
    EXPECT_FLOAT_EQ(tint.speed, 1.5f);
    EXPECT_EQ(tint.sprite, "icons/x.png");
    // Three numbers in the file leave alpha at 1.
    EXPECT_EQ(tint.color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(SceneFileReaderTest, BadContentIsAnErrorNamingTheFileAndTheNode) {
    // These two templates include each other. Writing them raises no error; a template is read
    // when a scene asks for it.
    content.Write("templates/loop_a.json",
                  R"({"root": {"name": "A", "children": [{"template": "templates/loop_b.json"}]}})");
    content.Write("templates/loop_b.json",
                  R"({"root": {"name": "B", "children": [{"template": "templates/loop_a.json"}]}})");
    content.Write("templates/broken.json",
                  R"({"root": {"name": "Broken", "components": [{"type": "Nope"}]}})");
    struct Case {
        const char* text;
        const char* message;
    };
    // The expected text may be just a fragment of the message. Where a position is given it is
    // line and column, counted from 1. An unknown type is placed at its node, so column 42 is the
    // opening brace of Table, while a bad property is placed at its component entry, column 44 in
    // the second case. The truncated text has 27 characters and fails at column 28, just past its
    // end.
    const Case cases[] = {
        {R"({"root": {"name": "Canvas", "children": [{"name": "Table", "components": [{"type": "Imag"}]}]}})",
         "scenes/test.json:1:42: /root/children/0: node 'Canvas/Table': unknown component type 'Imag'"},
        {R"({"root": {"name": "Canvas", "components": [{"type": "Tint", "sped": 2}]}})",
         "scenes/test.json:1:44: /root/components/0: node 'Canvas': component Tint has no property 'sped'"},
        {R"({"root": {"name": "Canvas", "children": [{"name": "Cell", "components": [{"type": "Linker", "target": "Canvas/Missing"}]}]}})",
         "scenes/test.json:1:74: /root/children/0/components/0: node 'Canvas/Cell': component Linker, "
         "property 'target' is a broken reference: "
         "no node at "
         "'Canvas/Missing'"},
        {R"({"root": {"name": "Canvas", "components": [{"type": "Linker", "tints": ["Canvas"]}]}})",
         "node 'Canvas': component Linker, property 'tints' points at 'Canvas', which has no Platform::"},
        {R"({"root": {"name": "Canvas", "components": [{"type": "Tint", "speed": "fast"}]}})",
         "node 'Canvas': component Tint, property 'speed' expects a number, not \"fast\""},
        {R"({"root": {"name": "Canvas", "components": [{"type": "Tint", "color": "#12"}]}})",
         "property 'color' expects a colour"},
        {R"({"root": {"name": "Canvas", "chidlren": []}})", "node 'Canvas': unknown node key 'chidlren'"},
        {R"({"root": {"name": "Canvas", "children": [{"name": "A"}, {"active": true}]}})",
         "node 'Canvas/children[1]': a node needs a \"name\""},
        {R"({"root": {"name": "Canvas", "rect": {"anchors": [0, 0]}}})",
         "node 'Canvas': unknown rect key 'anchors'"},
        {R"({"root": {"name": "Canvas", "components": [{"type": "Transform"}]}})",
         "Transform is not a component entry"},
        {R"({"root": {"template": "templates/missing.json"}})",
         "templates/missing.json: cannot open the file"},
        {R"({"root": {"template": "../secret.json"}})",
         "'../secret.json' must be a path inside the content folder"},
        {R"({"root": {"template": "templates/loop_a.json"}})",
         "templates include each other: templates/loop_a.json -> "
         "templates/loop_b.json -> templates/loop_a.json"},
        {R"({"root": {"template": "templates/broken.json"}})",
         "templates/broken.json:1:10: /root: node 'Broken': unknown component type 'Nope'"},
        {R"({"root": {"name": "Canvas", "overrides": []}})",
         "\"overrides\" only applies to a node made from"},
        {R"({"root": {"name": "Canvas"}, "extra": 1})", "scenes/test.json:1:1: unknown scene key 'extra'"},
        {R"({"root": {"name": "Canvas",)", "scenes/test.json:1:28: invalid JSON: "},
    };
    for (const Case& c : cases) {
        // Only the reader's own error type is caught. Another exception would leave the loop and
        // fail the test without running the later rows.
        try {
            Parse(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const SceneFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// A taken name, an empty name and an unknown name are refused with exceptions, so a component type
// cannot be replaced or missed silently.
TEST_F(SceneFileReaderTest, ARegistryNameIsTakenOnce) {
    EXPECT_THROW(registry.Register<Tint>("Tint"), std::logic_error);
    EXPECT_THROW(registry.Register<Tint>(""), std::invalid_argument);
    SceneObject node("Node");
    EXPECT_THROW(registry.Create("Unknown", node), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
