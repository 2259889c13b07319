/*
 * Checks that scenes are loaded and unloaded by name or build index, and that additive loads,
 * unloads and their completions wait for the manager's end of frame. The fixture writes two small
 * scene files and gives the loader a list that maps scene names to them. The tests then drive the
 * manager by hand and read three records: the probe's journal, the events from callbacks and the
 * captured log.
 */
#include "platform/scene/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/probe_component.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using Testing::ProbeComponent;

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // A factory is passed because a probe built with its default argument would have no
        // journal to write to. There are no properties to read, hence the null reader.
        registry.Register<ProbeComponent>(
            "Probe", [this] { return std::make_unique<ProbeComponent>(&journal); }, nullptr);
        content.Write("scenes/start.json", R"({"name": "Start", "root": {"name": "Services"}})");
        content.Write(
            "scenes/main.json",
            R"({"name": "MainScene", "root": {"name": "Window", "components": [{"type": "Probe"}]}})");
    }

    // Compares whole messages, so a longer line that merely contains the text does not count.
    int LogLines(std::string_view text) const {
        int count = 0;
        for (const auto& entry : capture.Entries()) {
            count += entry.message == text ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order. The journal therefore outlives the manager, whose
    // scenes still call probe hooks as they go, and the loader goes before the manager and
    // templates it was given.
    CaptureLogSink capture;
    std::vector<std::string> journal;
    Testing::ContentFolder content;
    ComponentRegistry registry;
    TemplateLibrary templates{content.Root(), registry};
    SceneManager manager;
    // The position in this list is the build index: Start is 0 and MainScene is 1.
    SceneLoader loader{
        manager, templates, {{"Start", "scenes/start.json"}, {"MainScene", "scenes/main.json"}}};
};

TEST_F(SceneLoaderTest, LoadsAndUnloadsAtTheEndOfTheFrameWithOneLogLineEach) {
    Scene& start = loader.LoadSceneNow("Start");
    EXPECT_EQ(start.BuildIndex(), 0);
    std::vector<std::string> events;
    // The callback writes to events, which is declared first and so outlives the subscription.
    SceneSubscription unloadedNotice = manager.SubscribeSceneUnloaded(
        [&](const Scene& scene) { events.push_back("unloaded notice " + scene.Name()); });

    Scene* loaded = nullptr;
    loader.LoadSceneAdditive("MainScene", [&](Scene& scene) { loaded = &scene; });
    manager.Update(0.1f);
    EXPECT_EQ(loaded, nullptr) << "completions wait for the end of the frame";
    manager.EndOfFrame();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "MainScene");
    EXPECT_EQ(loaded->BuildIndex(), 1);
    EXPECT_EQ(manager.FindSceneByBuildIndex(1), loaded);
    EXPECT_THAT(journal, ElementsAre("Awake Window", "OnEnable Window"));

    // Unload and, from its completion, load again: the new load waits for the next frame's end.
    loader.UnloadScene(1, [&] {
        events.push_back("unload done");
        loader.LoadSceneAdditive("MainScene", [&](Scene&) { events.push_back("reloaded"); });
    });
    manager.EndOfFrame();
    // The notice to subscribers comes before the completion. The load requested inside that
    // completion must not run in the same pass, so no reload is listed yet.
    EXPECT_THAT(events, ElementsAre("unloaded notice MainScene", "unload done"));
    EXPECT_EQ(manager.FindScene("MainScene"), nullptr);
    EXPECT_EQ(journal.back(), "OnDestroy Window");
    manager.EndOfFrame();
    EXPECT_THAT(events, ElementsAre("unloaded notice MainScene", "unload done", "reloaded"));

    EXPECT_EQ(LogLines("SceneLoader: loaded Start"), 1);
    EXPECT_EQ(LogLines("SceneLoader: loaded MainScene"), 2);
    EXPECT_EQ(LogLines("SceneLoader: unloaded MainScene"), 1);
    // Start was never unloaded and MainScene is back, which makes two.
    EXPECT_EQ(manager.SceneCount(), 2u);
}

TEST_F(SceneLoaderTest, RequestsThatCannotBeMetAreRefusedOrReported) {
    // A name or index outside the list is refused at the call. Only 0 and 1 are valid here.
    EXPECT_THROW(loader.LoadSceneAdditive("Nowhere"), std::invalid_argument);
    EXPECT_THROW(loader.UnloadScene(2), std::invalid_argument);
    EXPECT_THROW(loader.UnloadScene(-1), std::invalid_argument);

    bool completed = false;
    // Index 1 is valid but its scene was never loaded, so the call itself does not throw and the
    // problem shows up as a warning.
    loader.UnloadScene(1, [&] { completed = true; });
    manager.EndOfFrame();
    EXPECT_FALSE(completed) << "an unload that found nothing must not report success";
    EXPECT_TRUE(capture.Contains("SceneLoader: cannot unload MainScene (build index 1): it is not loaded",
                                 LogLevel::Warning));

    // The file now calls its scene Other and has no roots; loading it under the name MainScene is
    // an error.
    content.Write("scenes/main.json", R"({"name": "Other", "roots": []})");
    EXPECT_THROW(loader.LoadSceneNow("MainScene"), SceneFileError);
    // A loader needs at least one scene in its list.
    EXPECT_THROW(SceneLoader(manager, templates, {}), std::logic_error);
}

}  // namespace
}  // namespace Platform
