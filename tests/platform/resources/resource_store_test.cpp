/*
 * Exercises asynchronous loading: a load is handed to a worker, its completion is posted to the
 * main thread queue, and a frame step drains that queue and runs the callback or resumes the
 * waiting coroutine. The tests therefore wait for the worker first and step the loop second. They
 * also pin ownership: loads of a path share one asset, each needs its own Unload, and a request
 * that is cancelled or dropped leaves nothing behind. The last test reads real sounds and a
 * picture through the same path.
 */
#include "platform/resources/resource_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_test_support.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/task_scope.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/probe_component.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

using Testing::FRAME;

// A store over a content folder of its own, stepped by a frame loop.
struct ResourceStoreFixture : ::testing::Test {
    // One good template and two bad ones: the second file has no "root" key, the third names a
    // component type that is not registered. "Probe" must be registered for the first to be
    // readable.
    ResourceStoreFixture() {
        registry.Register<Testing::ProbeComponent>("Probe");
        content.Write("templates/spark.json",
                      R"({"root": {"name": "Spark", "components": [{"type": "Probe"}],
                          "children": [{"name": "Glow"}]}})");
        content.Write("templates/not_a_template.json", R"({"name": "Scene", "roots": []})");
        content.Write("templates/unknown_component.json",
                      R"({"root": {"name": "Odd", "components": [{"type": "Nope"}]}})");
    }

    // Lets the worker finish, then runs the frame whose queue drain delivers the completions.
    void Deliver() {
        // Without this wait the step could drain the queue before the worker has posted anything,
        // and the result would depend on timing.
        store.WaitForWorker();
        loop.Step(FRAME);
    }

    // Members are destroyed in reverse order, so the store goes before the loop whose queue it
    // posts to and the library it reads templates from, and the log capture goes last.
    CaptureLogSink capture;
    Testing::ContentFolder content;
    ComponentRegistry registry;
    TemplateLibrary templates{content.Root(), registry};
    FrameLoop loop;
    ResourceStore store{content.Root(), loop.GetMainThreadQueue(), &templates};
};

TEST_F(ResourceStoreFixture, CompletesOnTheGameThreadAtTheNextDrainNeverInsideLoad) {
    int calls = 0;
    SceneObject* delivered = nullptr;
    // The request is kept in a variable because dropping it cancels the load.
    ResourceRequest<SceneObject> request =
        store.Load<SceneObject>("templates/spark.json", [&](SceneObject* root) {
            ++calls;
            delivered = root;
        });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request.IsDone());
    Deliver();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered, request.Asset());
    EXPECT_EQ(delivered->Name(), "Spark") << "a template keeps its own name";
    EXPECT_EQ(delivered->ChildCount(), 1U);
    EXPECT_NE(delivered->GetComponent<Testing::ProbeComponent>(), nullptr);
    EXPECT_EQ(delivered->GetScene(), nullptr) << "templates live outside any scene";

    // A path already loaded still completes later, not inside Load.
    ResourceRequest<SceneObject> again = store.Load<SceneObject>("templates/spark.json");
    EXPECT_FALSE(again.IsDone());
    // No wait for the worker here: the asset is already loaded, so one step has to be enough to
    // deliver it.
    loop.Step(FRAME);
    EXPECT_EQ(again.Asset(), delivered) << "loads of a path share one asset";
}

TEST_F(ResourceStoreFixture, CoroutinesAwaitTheLoad) {
    TaskScope scope(loop.GetScheduler());
    std::vector<std::string> events;
    // The lambda has a name because its captures live in the lambda object, not in the coroutine;
    // a temporary would be gone by the time the coroutine resumes after `co_await`.
    auto waiter = [&]() -> Task {
        ResourceRequest<SceneObject> request = store.Load<SceneObject>("templates/spark.json");
        co_await request;
        events.push_back("loaded " + request.Asset()->Name() + " in frame " +
                         std::to_string(loop.GetClock().FrameCount()));
        // Gives back the one load made above, which is why the loaded count ends at zero.
        store.Unload(*request.Asset());
    };
    scope.Start(waiter());
    EXPECT_TRUE(events.empty());
    Deliver();
    // Frame 1 is the first step: the coroutine resumes in the same frame that drains the
    // completion, not one later.
    EXPECT_EQ(events, std::vector<std::string>{"loaded Spark in frame 1"});
    EXPECT_EQ(store.LoadedCount(), 0U);
}

TEST_F(ResourceStoreFixture, WhatCannotBeLoadedCompletesWithNothingAndOneLogLine) {
    struct Case {
        const char* path;
        LogLevel level;
        const char* message;
    };
    // A path that is refused or finds no file is a warning; a file that is found but cannot be
    // used is an error. The 1:10 in the last message is line and column: in `{"root": {` the tenth
    // character is the brace that opens the node.
    const Case cases[] = {
        {"templates/missing.json", LogLevel::Warning,
         "ResourceStore: no template at 'templates/missing.json'"},
        {"", LogLevel::Warning, "ResourceStore: no path given"},
        {"../secrets.json", LogLevel::Warning, "'../secrets.json' is not a path inside the content folder"},
        {"/etc/passwd", LogLevel::Warning, "'/etc/passwd' is not a path inside the content folder"},
        {"templates/not_a_template.json", LogLevel::Error, "a template file holds exactly {\"root\": node}"},
        {"templates/unknown_component.json", LogLevel::Error,
         "templates/unknown_component.json:1:10: /root: node 'Odd'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case must count only its own log line.
        capture.Clear();
        int calls = 0;
        // `delivered` starts at a real object, so a null afterwards proves that the callback ran
        // and was handed null.
        SceneObject sentinel("Sentinel");
        SceneObject* delivered = &sentinel;
        ResourceRequest<SceneObject> request = store.Load<SceneObject>(c.path, [&](SceneObject* root) {
            ++calls;
            delivered = root;
        });
        Deliver();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(delivered, nullptr);
        EXPECT_TRUE(request.IsDone());
        // Stops the test here if the count is wrong, since the checks below index the first entry.
        ASSERT_EQ(capture.Entries().size(), 1U);
        EXPECT_EQ(capture.Entries()[0].level, c.level);
        EXPECT_NE(capture.Entries()[0].message.find(c.message), std::string::npos)
            << capture.Entries()[0].message;
    }
    EXPECT_EQ(store.LoadedCount(), 0U);
}

TEST_F(ResourceStoreFixture, SharedAssetIsFreedWithTheLastUnload) {
    ResourceRequest<SceneObject> first = store.Load<SceneObject>("templates/spark.json");
    ResourceRequest<SceneObject> second = store.Load<SceneObject>("templates/spark.json");
    Deliver();
    ASSERT_EQ(first.Asset(), second.Asset());
    // Follows the object's lifetime: it turns false once the template is deleted, which a raw
    // pointer could not show.
    ObjectRef<SceneObject> root(first.Asset());

    // Two loads were made, so the first Unload only lowers the count and the second one frees the
    // asset.
    store.Unload(*first.Asset());
    EXPECT_TRUE(store.IsLoaded("templates/spark.json"));
    store.Unload(*root);
    EXPECT_FALSE(store.IsLoaded("templates/spark.json"));
    EXPECT_FALSE(root) << "the template was deleted";
    EXPECT_THROW(store.Unload(templates.Get("templates/spark.json")), std::invalid_argument)
        << "the library's own copy is not the store's";
}

TEST_F(ResourceStoreFixture, ACancelledLoadRunsNothingAndKeepsNothing) {
    bool called = false;
    {
        // The request dies at the end of this block while its load is still undelivered, and that
        // has to work like an explicit Cancel.
        ResourceRequest<SceneObject> dropped =
            store.Load<SceneObject>("templates/spark.json", [&](SceneObject*) { called = true; });
    }
    ResourceRequest<SceneObject> cancelled =
        store.Load<SceneObject>("templates/spark.json", [&](SceneObject*) { called = true; });
    cancelled.Cancel();
    Deliver();
    EXPECT_FALSE(called);
    // Cancelled is not the same as finished: the request does not report done even after the frame
    // that would have delivered it.
    EXPECT_FALSE(cancelled.IsDone());
    EXPECT_EQ(store.LoadedCount(), 0U);
}

TEST_F(ResourceStoreFixture, AStoreDestroyedWithADeliveryPostedCallsNoOne) {
    bool called = false;
    // Declared outside the block so that the request is still alive after its store is gone.
    ResourceRequest<SceneObject> outlived;
    {
        ResourceStore shortLived(content.Root(), loop.GetMainThreadQueue(), &templates);
        outlived = shortLived.Load<SceneObject>("templates/spark.json", [&](SceneObject*) { called = true; });
        // Makes sure the delivery is already in the queue when the store is destroyed; otherwise
        // the test could pass without reaching that case.
        shortLived.WaitForWorker();
        EXPECT_FALSE(loop.GetMainThreadQueue().Empty()) << "the delivery is posted";
    }
    // Runs the posted delivery after its store has died. It must notice that and touch neither the
    // store nor the callback.
    loop.Step(FRAME);
    EXPECT_FALSE(called);
    EXPECT_FALSE(outlived.IsDone());
}

TEST_F(ResourceStoreFixture, TemplateLoadsNeedATemplateLibrary) {
    // Built without a library. Asking it for a template is a mistake in the calling code, so Load
    // throws at once instead of logging and delivering null.
    ResourceStore plain(content.Root(), loop.GetMainThreadQueue());
    EXPECT_THROW((void)plain.Load<SceneObject>("templates/spark.json"), std::logic_error);
}

// The committed sounds and an icon, read through the store from the real content folder.
TEST(ResourceStoreContentTest, LoadsTheGamesSoundsAndPictures) {
    CaptureLogSink capture;
    FrameLoop loop;
    ResourceStore store(PANTRYLAB_CONTENT_DIR, loop.GetMainThreadQueue());
    struct Case {
        const char* path;
        float seconds;
        bool streamed;
    };
    // The two long sounds are expected to be streamed from their file and the two short ones to be
    // held in memory; a clip with a non-null File() is a streamed one.
    const Case sounds[] = {{"sounds/drop_cell.wav", 0.13f, false},
                           {"sounds/cooking_loop.wav", 1.3f, false},
                           {"sounds/kitchen_ambience.wav", 11.0f, true},
                           {"sounds/music_loop.wav", 64.0f, true}};
    // Keeps the requests alive until delivery; as discarded temporaries they would cancel their
    // loads.
    std::vector<ResourceRequest<AudioClip>> clips;
    for (const Case& sound : sounds) {
        clips.push_back(store.Load<AudioClip>(sound.path));
    }
    ResourceRequest<Texture> icon = store.Load<Texture>("icons/apple.png");
    // A file that exists but holds JSON, so the failure comes from reading it as a sound and not
    // from the path.
    ResourceRequest<AudioClip> broken = store.Load<AudioClip>("catalog/levels.json");
    store.WaitForWorker();
    loop.Step(FRAME);

    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(sounds[i].path);
        const AudioClip* clip = clips[i].Asset();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        // The tolerance of 0.01 s is about 220 samples at 22050 Hz.
        EXPECT_NEAR(clip->Length(), sounds[i].seconds, 0.01f);
        EXPECT_EQ(clip->Name(), sounds[i].path);
        EXPECT_EQ(clip->File() != nullptr, sounds[i].streamed);
    }
    ASSERT_NE(icon.Asset(), nullptr);
    EXPECT_GT(icon.Asset()->Width(), 0);
    // Four values per pixel, with no padding between rows.
    EXPECT_EQ(icon.Asset()->Pixels().size(),
              static_cast<std::size_t>(icon.Asset()->Width() * icon.Asset()->Height() * 4));
    EXPECT_EQ(broken.Asset(), nullptr);
    EXPECT_TRUE(
        capture.Contains("ResourceStore: catalog/levels.json: not a RIFF/WAVE file", LogLevel::Error));
    // The four clips and the icon make five; the failed load is not counted.
    EXPECT_EQ(store.LoadedCount(), clips.size() + 1);
}

}  // namespace
}  // namespace Platform
