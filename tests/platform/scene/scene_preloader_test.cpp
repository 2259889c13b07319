/*
 * Drives a preloader step by step against JSON content written by the test and a recording
 * backend, then compares what was loaded with what the scene needs. Templates are checked through
 * the library that shares the content root, textures and fonts through the calls the backend
 * recorded. One test covers a full load and its pacing, the other covers files that cannot be
 * used.
 */
#include "platform/scene/scene_preloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_test_support.h"

namespace Platform {
namespace {

using ::testing::UnorderedElementsAre;

class ScenePreloaderTest : public ::testing::Test {
protected:
    // Done before a test parses content, so that component types such as Image and Text are known
    // by name.
    ScenePreloaderTest() { RegisterUiComponents(registry); }

    // Steps until done; false if it never gets there.
    bool LoadAll(ScenePreloader& preloader, float canvasScale) {
        float progress = preloader.Progress();
        // The cap of 100 steps turns a preloader that never finishes into a failed test instead of
        // a hang. Progress may stand still between steps but must not fall, and must be exactly 1
        // at the end.
        for (int step = 0; step < 100 && !preloader.Done(); ++step) {
            preloader.Step(backend, canvasScale);
            EXPECT_GE(preloader.Progress(), progress);
            progress = preloader.Progress();
        }
        return preloader.Done() && preloader.Progress() == 1.0f;
    }

    Testing::ContentFolder content;
    ComponentRegistry registry;
    Testing::RecordingBackend backend;
};

TEST_F(ScenePreloaderTest, LoadsTheScenesTemplatesTexturesAndFontsAFewAtATime) {
    content.Write("templates/cell.json", R"({"root": {"name": "Cell", "components": [
        {"type": "Image", "sprite": "ui/cell.png"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Salt", "fontSize": 40}]}]}})");
    // The scene names only the grid; the cell is reached through it, twice, so nested references
    // must be followed.
    content.Write("templates/grid.json", R"({"root": {"name": "Grid", "children": [
        {"template": "templates/cell.json", "name": "A"}, {"template": "templates/cell.json", "name": "B"}]}})");
    content.Write("templates/row.json", R"({"root": {"name": "Row"}})");
    content.Write("scenes/main.json", R"({"name": "Main", "roots": [
        {"name": "Spawner", "components": [{"type": "Probe", "rowTemplates": ["templates/row.json"]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Back", "components": [{"type": "Image", "sprite": "ui/back.png"}]},
          {"name": "Title", "components": [{"type": "Text", "text": "Hello", "font": "fonts/b.ttf", "fontSize": 80}]},
          {"template": "templates/grid.json", "name": "Grid"}]}]})");
    TemplateLibrary templates(content.Root(), registry);
    ScenePreloader preloader(content.Root(), "scenes/main.json", templates,
                             {"icons/salt.png", "ui/back.png"});
    EXPECT_EQ(preloader.Progress(), 0.0f);
    preloader.Step(backend, 0.5f);
    EXPECT_TRUE(backend.loads.empty()) << "the first step lists what to load";
    // The scene has to hold more than one step's work, or the Done check after this step would
    // fail.
    preloader.Step(backend, 0.5f);
    EXPECT_FALSE(preloader.Done()) << "one step loads only a few items";
    EXPECT_GT(preloader.Progress(), 0.0f);
    ASSERT_TRUE(LoadAll(preloader, 0.5f));

    EXPECT_TRUE(templates.IsLoaded("templates/cell.json"));
    EXPECT_TRUE(templates.IsLoaded("templates/grid.json"));
    EXPECT_TRUE(templates.IsLoaded("templates/row.json")) << "named by a component's property";
    // Each texture once, the scene's and the extra ones, decoded for the canvas's scale.
    EXPECT_THAT(backend.loads, UnorderedElementsAre("ui/back.png", "ui/cell.png", "icons/salt.png"));
    EXPECT_THAT(backend.loadHints, ::testing::Each(0.5f));
    // Each font at the pixel size it is drawn at on this canvas, with its text and the glyph set.
    std::set<std::pair<std::string, float>> fonts;
    std::set<std::string> texts;
    for (const TextStyle& style : backend.measured) {
        fonts.insert({style.font, style.size});
    }
    // The canvas scale of 0.5 turns font size 40 into 20 pixels and 80 into 40.
    EXPECT_EQ(fonts, (std::set<std::pair<std::string, float>>{{"", 20.0f}, {"fonts/b.ttf", 40.0f}}));
    // Two pairs of font and size, with two measurements for each, give four; the grid's second
    // cell adds none.
    EXPECT_EQ(backend.measured.size(), 4u);

    const std::size_t loads = backend.loads.size();
    preloader.Step(backend, 0.5f);
    EXPECT_EQ(backend.loads.size(), loads) << "a finished preloader loads nothing more";
}

// Three unusable templates come before the picture: an unknown component type, a missing file and
// one that contains itself. None may stop the preloader from finishing or from loading ui/pic.png.
TEST_F(ScenePreloaderTest, FilesItCannotReadAreLeftForTheScenesOwnLoad) {
    content.Write("templates/broken.json", R"({"root": {"name": "B", "components": [{"type": "Nope"}]}})");
    content.Write("templates/loop.json",
                  R"({"root": {"name": "L", "children": [{"template": "templates/loop.json"}]}})");
    content.Write("scenes/main.json", R"({"name": "Main", "roots": [
        {"template": "templates/broken.json"}, {"template": "templates/absent.json"}, {"template": "templates/loop.json"},
        {"name": "Pic", "components": [{"type": "Image", "sprite": "ui/pic.png"}]}]})");
    TemplateLibrary templates(content.Root(), registry);
    ScenePreloader preloader(content.Root(), "scenes/main.json", templates, {});
    ASSERT_TRUE(LoadAll(preloader, 1.0f));
    EXPECT_THAT(backend.loads, UnorderedElementsAre("ui/pic.png"));
    EXPECT_FALSE(templates.IsLoaded("templates/broken.json"));

    // A scene file that does not exist still ends in done with progress 1, so a caller waiting for
    // the preloader is not held up.
    ScenePreloader nothing(content.Root(), "scenes/absent.json", templates, {});
    ASSERT_TRUE(LoadAll(nothing, 1.0f));
}

}  // namespace
}  // namespace Platform
