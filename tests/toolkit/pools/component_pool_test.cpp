/*
 * Tests a component pool over two kinds of object source: one copies a component held in memory,
 * the other copies a template loaded through the resource store. The fixture supplies the scene, a
 * content folder with two JSON templates and the frame loop, and its helpers build a pool over
 * either source. A pool over the in-memory template is filled once it is constructed. A pool over
 * a resource path stays unready until the load has been delivered by a loop step, so those tests
 * step the loop before they expect instances. The last test checks how collections find an
 * existing pool again.
 */
#include "toolkit/pools/component_pool.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_folder.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"
#include "toolkit/pools/resources_object_source.h"
#include "toolkit/pools/resources_pool_collection.h"
#include "toolkit/pools/spark_component.h"
#include "toolkit/pools/template_object_source.h"
#include "toolkit/pools/template_pool_collection.h"

namespace Tarnel::Pools {
namespace {

using Platform::Quaternion;
using Platform::Vector3;
using Testing::Spark;
using Pool = ComponentPool<Spark>;

constexpr float FRAME = 1.0f / 60.0f;

struct PoolFixture : ::testing::Test {
    // Runs after all members are constructed, so the store and template library already exist
    // while the component type is registered and the files are written. That works because no load
    // starts before the test body.
    PoolFixture() {
        sparkTemplate->AddComponent<Spark>();
        registry.Register<Spark>("Spark");
        content.Write("templates/spark.json",
                      R"({"root": {"name": "Spark", "components": [{"type": "Spark"}]}})");
        content.Write("templates/plain.json", R"({"root": {"name": "Plain"}})");
    }

    // Refers into sparkTemplate, which the fixture owns, so the reference stays valid for the
    // whole test.
    const Spark& Template() const { return *sparkTemplate->GetComponent<Spark>(); }
    std::unique_ptr<Pool> TemplatePool(Platform::Transform* poolRoot, int initSize,
                                       Pool::PrewarmAction prewarm = nullptr) {
        // The pool takes ownership of its source, so a test that builds a pool this way has only
        // the pool to keep alive.
        return std::make_unique<Pool>(std::make_unique<TemplateObjectSource<Spark>>(Template(), scene),
                                      poolRoot, initSize, std::move(prewarm));
    }
    std::unique_ptr<Pool> ResourcePool(const std::string& path, int initSize) {
        return std::make_unique<Pool>(std::make_unique<ResourcesObjectSource<Spark>>(store, path, scene),
                                      &root, initSize, nullptr);
    }
    // A load needs both steps. The worker finishes first, then one loop step runs the main thread
    // queue that carries the result to its requester. Without the step a pool over a resource path
    // stays unready.
    void DeliverLoads() {
        store.WaitForWorker();
        loop.Step(FRAME);
    }
    // Names come back in child order, which for a freshly prewarmed root is the order of creation.
    std::vector<std::string> ChildNames(const Platform::Transform& parent) const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parent.GetSceneObject().ChildCount(); ++i) {
            names.push_back(parent.GetSceneObject().ChildAt(i).Name());
        }
        return names;
    }

    // Declaration order matters from here on. The template library takes the content root and the
    // registry, and the store takes the loop's queue and the library, so each is built after what
    // it refers to and destroyed before it.
    Platform::CaptureLogSink capture;
    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Test");
    Platform::Transform& root = scene.CreateObject("Pool").GetTransform();
    std::unique_ptr<Platform::SceneObject> sparkTemplate = std::make_unique<Platform::SceneObject>("Spark");
    Platform::Testing::ContentFolder content;
    Platform::ComponentRegistry registry;
    Platform::TemplateLibrary templates{content.Root(), registry};
    Platform::FrameLoop loop;
    Platform::ResourceStore store{content.Root(), loop.GetMainThreadQueue(), &templates};
};

// Parked instances behave as a stack, and the number in a name counts creations, not instances
// currently parked.
TEST_F(PoolFixture, PrewarmParksNumberedInstancesAndHandsOutTheLastReturnedFirst) {
    int prewarmed = 0;
    std::unique_ptr<Pool> pool = TemplatePool(&root, 3, [&](Spark&) { ++prewarmed; });
    EXPECT_TRUE(pool->IsReady());
    EXPECT_EQ(prewarmed, 3);
    EXPECT_EQ(pool->ParkedCount(), 3U);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Spark_1", "Spark_2", "Spark_3"}));

    std::vector<std::string> handedOut;
    std::vector<Spark*> sparks;
    for (int i = 0; i < 4; ++i) {
        sparks.push_back(pool->GetObject());
        handedOut.push_back(sparks.back()->GetSceneObject().Name());
        EXPECT_FALSE(sparks.back()->InPool());
        EXPECT_TRUE(sparks.back()->GetSceneObject().ActiveSelf());
    }
    // The first three calls empty the stack from the top: 3, 2, 1. The fourth finds nothing
    // parked, so the pool creates number 4 and runs the prewarm action on it too.
    EXPECT_EQ(handedOut, (std::vector<std::string>{"Spark_3", "Spark_2", "Spark_1", "Spark_4"}));
    EXPECT_EQ(prewarmed, 4) << "the action runs on every instance the pool creates";

    sparks[1]->ReturnToPool();  // Spark_2
    sparks[3]->ReturnToPool();  // Spark_4
    // Spark_2 went back first and Spark_4 after it, so Spark_4 comes out first.
    EXPECT_EQ(pool->GetObject(), sparks[3]);
    EXPECT_EQ(pool->GetObject(), sparks[1]);
    // Both returned instances are out again, so a fifth one is created. Returning and reusing
    // instances did not advance the numbering.
    EXPECT_EQ(pool->GetObject()->GetSceneObject().Name(), "Spark_5");
}

TEST_F(PoolFixture, ASecondReturnOfAParkedInstanceAndADestroyedParkedInstanceAreSkipped) {
    std::unique_ptr<Pool> pool = TemplatePool(&root, 2);
    Spark* spark = pool->GetObject();  // Spark_2
    spark->ReturnToPool();
    // The instance is already parked, so this must not add a second entry. Otherwise two later
    // callers could receive the same object.
    spark->ReturnToPool();
    EXPECT_EQ(pool->ParkedCount(), 2U);
    EXPECT_EQ(spark->despawns, 2) << "one from the prewarm, one from the first return";

    // Spark_2 is on top of the stack, so the next request would have chosen it. After its
    // destruction the pool drops it from the count and serves Spark_1 below it.
    spark->GetSceneObject().Destroy();
    scenes.EndOfFrame();
    EXPECT_EQ(pool->ParkedCount(), 1U);
    EXPECT_EQ(pool->GetObject()->GetSceneObject().Name(), "Spark_1");
}

// A pool's root decides where its instances live: they start at the root's pose, and a return
// brings them back under it even if the user moved them elsewhere.
TEST_F(PoolFixture, InstancesSitUnderTheRootAtItsPoseAndComeBackThere) {
    root.SetPosition(Vector3{5.0f, 2.0f, 0.0f});
    root.SetLocalEulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    std::unique_ptr<Pool> pool = TemplatePool(&root, 0);
    Spark* spark = pool->GetObject();
    Platform::SceneObject& object = spark->GetSceneObject();
    EXPECT_EQ(object.Parent(), &root.GetSceneObject());
    // A zero local position under a root at (5, 2, 0) means the instance sits exactly on the root,
    // not at the world origin.
    EXPECT_EQ(object.GetTransform().LocalPosition(), Vector3{0.0f});

    Platform::SceneObject& elsewhere = scene.CreateObject("Elsewhere");
    object.SetParent(&elsewhere);
    spark->ReturnToPool();
    EXPECT_EQ(object.Parent(), &root.GetSceneObject());

    // With no root the instance has no parent, yet it still belongs to the scene given to the
    // source and starts at the origin.
    std::unique_ptr<Pool> rootless = TemplatePool(nullptr, 1);
    Spark* loose = rootless->GetObject();
    EXPECT_EQ(loose->GetSceneObject().Parent(), nullptr);
    EXPECT_EQ(loose->GetSceneObject().GetScene(), &scene);
    EXPECT_EQ(loose->GetTransform().Position(), Vector3{0.0f});
}

TEST_F(PoolFixture, NewInstancesTakeTheGivenPoseElseTheParentsElseTheOrigin) {
    Platform::Transform& parent = scene.CreateObject("Parent").GetTransform();
    parent.SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    parent.SetLocalEulerAngles(Vector3{0.0f, 0.0f, 45.0f});
    // Differs from the parent's rotation in both axis and angle, so a result taken from the parent
    // by mistake would not match.
    const Quaternion given = glm::angleAxis(glm::radians(30.0f), Vector3{1.0f, 0.0f, 0.0f});
    // The quaternion constructor takes w first, so this is no rotation.
    const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        const char* label;
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        Platform::Transform* parent;
        Vector3 expectedPosition;
        Quaternion expectedRotation;
    };
    // Expected poses are world poses. In the last row the given position must hold as it is,
    // although the parent stands at (1, 2, 3) with a 45 degree turn.
    const Case cases[] = {
        {"nothing given", std::nullopt, std::nullopt, nullptr, Vector3{0.0f}, identity},
        {"parent only", std::nullopt, std::nullopt, &parent, parent.Position(), parent.Rotation()},
        {"all given", Vector3{-4.0f, 0.0f, 9.0f}, given, &parent, Vector3{-4.0f, 0.0f, 9.0f}, given},
    };
    TemplateObjectSource<Spark> source(Template(), scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Spark* copy = source.GetNewInstance(c.position, c.rotation, c.parent);
        ASSERT_NE(copy, nullptr);
        const Vector3 position = copy->GetTransform().Position();
        const Quaternion rotation = copy->GetTransform().Rotation();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(position[axis], c.expectedPosition[axis], 1e-5f);
        }
        // A quaternion and its negation describe the same rotation, so the absolute dot product is
        // compared with 1 instead of comparing components.
        EXPECT_NEAR(std::abs(glm::dot(rotation, c.expectedRotation)), 1.0f, 1e-5f);
        EXPECT_EQ(copy->GetSceneObject().Parent(),
                  c.parent != nullptr ? &c.parent->GetSceneObject() : nullptr);
    }
    // Once disposed, the source no longer has a template to copy. It reports an error and returns
    // null instead of throwing.
    source.Dispose();
    EXPECT_EQ(source.GetNewInstance(std::nullopt, std::nullopt, nullptr), nullptr);
    EXPECT_TRUE(
        capture.Contains("TemplateObjectSource: the Spark template is gone", Platform::LogLevel::Error));
}

TEST_F(PoolFixture, AsyncWaitersAreServedInOrderRightAfterThePrewarm) {
    std::unique_ptr<Pool> pool = ResourcePool("templates/spark.json", 2);
    std::vector<std::string> served;
    bool readySeen = false;
    // Records the parked count at the moment of the ready signal. The value 2 shows that the
    // prewarm is complete and no waiter has been served yet.
    Platform::Subscription ready = pool->OnReady().Subscribe([&](IPool<Spark>* const& readyPool) {
        readySeen = readyPool == pool.get();
        served.push_back("ready, parked " + std::to_string(pool->ParkedCount()));
    });
    // Both requests arrive before the load, so they queue. They are then served first come, first
    // served, while the instances come off the stack, hence Spark_2 before Spark_1.
    pool->GetObjectAsync([&](Spark* spark) { served.push_back(spark->GetSceneObject().Name()); });
    pool->GetObjectAsync([&](Spark* spark) { served.push_back(spark->GetSceneObject().Name()); });
    EXPECT_FALSE(pool->IsReady());
    // The direct call does not wait: it returns null while the pool is unready, so callers must
    // check the result or use the async form.
    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_TRUE(served.empty());

    DeliverLoads();
    EXPECT_TRUE(readySeen);
    EXPECT_EQ(served, (std::vector<std::string>{"ready, parked 2", "Spark_2", "Spark_1"}));
    EXPECT_TRUE(ready.IsEmpty()) << "ready subscribers are dropped once served";

    // Both prewarmed instances are out, so this request creates Spark_3, and the callback runs
    // before the call returns.
    pool->GetObjectAsync([&](Spark* spark) { served.push_back(spark->GetSceneObject().Name()); });
    EXPECT_EQ(served.back(), "Spark_3") << "a ready pool serves at once";
}

// A failed load is logged, but waiters get no callback, not even with null, and the pool stays
// unready.
TEST_F(PoolFixture, AFailedLoadLeavesThePoolWaitingForGood) {
    struct Case {
        const char* path;
        const char* error;
    };
    for (const Case& c :
         {Case{"templates/missing.json", "ResourcesObjectSource: cannot load 'templates/missing.json'"},
          Case{"", "ResourcesObjectSource: no resource path given"}}) {
        SCOPED_TRACE(c.path);
        capture.Clear();
        std::unique_ptr<Pool> pool = ResourcePool(c.path, 1);
        bool served = false;
        pool->GetObjectAsync([&](Spark*) { served = true; });
        DeliverLoads();
        // A further frame shows that the outcome is not merely late.
        loop.Step(FRAME);
        EXPECT_FALSE(served);
        EXPECT_FALSE(pool->IsReady());
        EXPECT_TRUE(capture.Contains(c.error, Platform::LogLevel::Error));
    }
}

TEST_F(PoolFixture, ResourceSourceRulesAndUnloadOnDispose) {
    ResourcesObjectSource<Spark> early(store, "templates/spark.json", scene);
    // The request has been made but not delivered, so asking for a copy is an error of call order
    // and throws, unlike the null returned after disposal.
    try {
        (void)early.GetNewInstance(std::nullopt, std::nullopt, nullptr);
        ADD_FAILURE() << "expected an error before the load completes";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Trying to get new instance before asset itself is loaded");
    }

    ResourcesObjectSource<Spark> plain(store, "templates/plain.json", scene);
    DeliverLoads();
    // The template loads, but its copy lacks the wanted component. The result is null, and the
    // copy already made is not removed.
    EXPECT_EQ(plain.GetNewInstance(std::nullopt, std::nullopt, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("ResourcesObjectSource: 'templates/plain.json' has no Spark component",
                                 Platform::LogLevel::Error));
    EXPECT_NE(scene.Find("Plain(Clone)"), nullptr) << "the copy stays in the scene";

    // One count each for the spark and plain templates.
    EXPECT_EQ(store.LoadedCount(), 2U);
    // Asks for the path that the early source already holds, so the count must still reach zero
    // when two sources have shared a template.
    std::unique_ptr<Pool> pool = ResourcePool("templates/spark.json", 1);
    DeliverLoads();
    EXPECT_TRUE(pool->IsReady());
    pool->Dispose();
    early.Dispose();
    plain.Dispose();
    EXPECT_EQ(store.LoadedCount(), 0U) << "every source handed its template back";
    EXPECT_FALSE(pool->IsReady());
    EXPECT_EQ(pool->GetObject(), nullptr);
}

TEST_F(PoolFixture, CollectionsKeepOnePoolPerTemplateOrPath) {
    Platform::Transform& common = scene.CreateObject("Common").GetTransform();
    TemplatePoolCollection<Spark> byTemplate(&common, scene);
    Pool& first = byTemplate.GetPool(Template(), nullptr, 2, nullptr);
    // The template alone identifies the pool. The other root, the size of 7 and the action are
    // ignored, so the parked count stays at 2.
    Pool& again =
        byTemplate.GetPool(Template(), &root, 7, [](Spark&) { FAIL() << "ignored for an existing pool"; });
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.ParkedCount(), 2U);
    EXPECT_EQ(first.GetObject()->GetSceneObject().Parent(), &common.GetSceneObject())
        << "no parent: the common one";

    // A second component of the same type is a different key, and here the given root is used in
    // place of the common one.
    Platform::SceneObject otherTemplate("Ember");
    Spark& ember = otherTemplate.AddComponent<Spark>();
    Pool& other = byTemplate.GetPool(ember, &root, 0, nullptr);
    EXPECT_NE(&other, &first);
    EXPECT_EQ(other.GetObject()->GetSceneObject().Parent(), &root.GetSceneObject());

    ResourcesPoolCollection<Spark> byPath(store, scene);
    Pool& loaded = byPath.GetPool("templates/spark.json", &root, 1, nullptr);
    EXPECT_EQ(&byPath.GetPool("templates/spark.json", nullptr, 5, nullptr), &loaded);
    // A different path gives a different pool at once. The fixture never writes this file, and no
    // load is awaited.
    EXPECT_NE(&byPath.GetPool("templates/other.json", nullptr, 0, nullptr), &loaded);
}

}  // namespace
}  // namespace Tarnel::Pools
