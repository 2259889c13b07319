/*
 * Checks the object tree and the component lifecycle: when hooks run and in which order, how
 * activity passes down the tree, when destruction takes effect, and how lookups, sibling order and
 * reparenting behave. Most tests put probes on objects in one scene, drive the manager by hand and
 * compare the journal after each step. Awake, enable and disable hooks run inside the call that
 * causes them, Start waits for the next Update, and destruction in a live scene waits for
 * EndOfFrame. Objects without a scene act as templates and follow different rules, which the last
 * test covers.
 */
#include "platform/scene/scene_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/probe_component.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::ProbeComponent;

class SceneObjectTest : public ::testing::Test {
protected:
    // One frame as the frame loop runs it.
    void Frame(float delta = 1.0f / 60.0f) {
        // The order is part of the contract: objects destroyed during either update still exist
        // until the last call.
        manager.Update(delta);
        manager.LateUpdate(delta);
        manager.EndOfFrame();
    }
    // Returns the entries and leaves the journal empty, so each expectation covers only the hooks
    // since the previous call.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // before the manager, whose shutdown still writes to it
    SceneManager manager;
    Scene& scene = manager.CreateScene("Test");
};

TEST_F(SceneObjectTest, LifecycleRunsCreatedEnabledStartUpdateDisabledDestroyedInOrder) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = parent.AddChild("Child");
    // The object is active and in a scene, so the probe has woken and been enabled by the time
    // this returns.
    child.AddComponent<ProbeComponent>(&journal);
    EXPECT_THAT(TakeJournal(), ElementsAre("Awake Child", "OnEnable Child"));

    // Start is held back until the first Update and runs just before it.
    manager.Update(0.5f);
    manager.LateUpdate(0.5f);
    EXPECT_THAT(TakeJournal(), ElementsAre("Start Child", "Update Child", "LateUpdate Child"));
    manager.Update(0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("Update Child"));
    EXPECT_FLOAT_EQ(child.GetComponent<ProbeComponent>()->lastDelta, 0.25f);

    // The probe sits on the child, so this shows that switching off a parent disables what is
    // below it.
    parent.SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("OnDisable Child"));
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    parent.SetActive(true);
    Frame();
    // Enabling again repeats neither Awake nor Start; each runs once in a component's life.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnEnable Child", "Update Child", "LateUpdate Child"));

    parent.Destroy();
    // Destroy only marks the object. The hooks run in EndOfFrame, and a component that is still
    // enabled gets OnDisable before OnDestroy.
    EXPECT_THAT(TakeJournal(), IsEmpty());
    manager.EndOfFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("OnDisable Child", "OnDestroy Child"));
}

TEST_F(SceneObjectTest, InactiveObjectsAndDisabledComponentsWaitForTheirHooks) {
    SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    // Added to an inactive object, so not even Awake runs yet.
    hidden.AddComponent<ProbeComponent>(&journal);
    SceneObject& shown = scene.CreateObject("Shown");
    auto& disabled = shown.AddComponent<ProbeComponent>(&journal);
    // The probe was already awake and enabled when it was added, so disabling it here gives an
    // OnDisable but leaves its Start still due.
    disabled.SetEnabled(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("Awake Shown", "OnEnable Shown", "OnDisable Shown"));

    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());

    hidden.SetActive(true);
    disabled.SetEnabled(true);
    // Hidden gets its first Awake now, while the probe on Shown woke earlier and is only enabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("Awake Hidden", "OnEnable Hidden", "OnEnable Shown"));
    manager.Update(0.1f);
    // All starts run before the first update, so an Update can rely on the other component having
    // started.
    EXPECT_THAT(TakeJournal(), ElementsAre("Start Hidden", "Start Shown", "Update Hidden", "Update Shown"));

    // Destroying an object that never woke calls nothing on it.
    SceneObject& sleeper = scene.CreateObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<ProbeComponent>(&journal);
    sleeper.Destroy();
    manager.EndOfFrame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(SceneObjectTest, ComponentsAddedDuringAnUpdateStartInTheNextFrame) {
    SceneObject& spawner = scene.CreateObject("Spawner");
    auto& probe = spawner.AddComponent<ProbeComponent>(&journal);
    // Spawns during the first update only; without the check each later update would add another
    // object.
    probe.onUpdate = [this](ProbeComponent& self) {
        if (self.updates == 1) {
            scene.CreateObject("Spawned").AddComponent<ProbeComponent>(&journal);
        }
    };
    TakeJournal();
    manager.Update(0.1f);
    manager.LateUpdate(0.1f);
    // The new probe wakes inside the update, yet it gets no Start, Update or LateUpdate in this
    // frame. A LateUpdate before Start would break the lifecycle order.
    EXPECT_THAT(TakeJournal(), ElementsAre("Start Spawner", "Update Spawner", "Awake Spawned",
                                           "OnEnable Spawned", "LateUpdate Spawner"));
    manager.Update(0.1f);
    // Spawned starts before Spawner's update, because the starts that are due run ahead of all
    // updates.
    EXPECT_THAT(TakeJournal(), ElementsAre("Start Spawned", "Update Spawner", "Update Spawned"));
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& middle = root.AddChild("Middle");
    SceneObject& leaf = middle.AddChild("Leaf");
    struct Case {
        bool root, middle, leaf;
        bool middleInHierarchy, leafInHierarchy;
    };
    // An object is active in the hierarchy only if it and all its ancestors are switched on. In
    // the second row the root alone is off, which makes middle and leaf inactive although their
    // own flags stay true. The rows run on the same three objects, so each one also tests the
    // change from the row before.
    const Case cases[] = {
        {true, true, true, true, true},      {false, true, true, false, false},
        {true, false, true, false, false},   {true, true, false, true, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        root.SetActive(c.root);
        middle.SetActive(c.middle);
        leaf.SetActive(c.leaf);
        EXPECT_EQ(root.IsActiveInHierarchy(), c.root);
        EXPECT_EQ(middle.IsActiveInHierarchy(), c.middleInHierarchy) << c.root << c.middle << c.leaf;
        EXPECT_EQ(leaf.IsActiveInHierarchy(), c.leafInHierarchy) << c.root << c.middle << c.leaf;
        // An ancestor's state must not overwrite the object's own flag, or the leaf could not come
        // back when the ancestor does.
        EXPECT_EQ(leaf.ActiveSelf(), c.leaf);
    }
}

TEST_F(SceneObjectTest, ChildrenSeeTheirNewActivityFromInsideTheParentsOnEnable) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = parent.AddChild("Child");
    parent.SetActive(false);
    bool childActiveSeen = false;
    // Reads another object's state from inside OnEnable, which is the moment the test is about.
    class Watcher : public CopyableComponent<Watcher> {
    public:
        Watcher(SceneObject* watched, bool* seen) : _watched(watched), _seen(seen) {}

    protected:
        void OnEnable() override { *_seen = _watched->IsActiveInHierarchy(); }

    private:
        SceneObject* _watched;
        bool* _seen;
    };
    // Added while the parent is inactive, so its OnEnable first runs inside the SetActive call
    // below. The new activity has to be in place for the whole subtree before the first hook runs.
    parent.AddComponent<Watcher>(&child, &childActiveSeen);
    parent.SetActive(true);
    EXPECT_TRUE(childActiveSeen);
}

TEST_F(SceneObjectTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesHandles) {
    SceneObject& table = scene.CreateObject("Table");
    SceneObject& cell = table.AddChild("Cell");
    SceneObject& icon = cell.AddChild("Icon");
    auto& probe = icon.AddComponent<ProbeComponent>(&journal);
    ObjectRef<SceneObject> cellRef(&cell);
    ObjectRef<ProbeComponent> probeRef(&probe);
    ObjectRef<ProbeComponent> copiedRef = probeRef;
    // Built from a temporary of the derived type, so it covers conversion to the base type
    // together with the move.
    ObjectRef<Component> movedRef = ObjectRef<ProbeComponent>(probeRef);
    Frame();
    TakeJournal();

    cell.Destroy();
    icon.Destroy();  // already going with its parent
    EXPECT_TRUE(icon.IsDestroyPending());
    // Until the end of the frame a marked object can still be found, still gets updates and still
    // fills its handles.
    EXPECT_EQ(table.Find("Cell/Icon"), &icon);
    manager.Update(0.1f);
    EXPECT_THAT(TakeJournal(), ElementsAre("Update Icon"));
    EXPECT_TRUE(cellRef);

    manager.EndOfFrame();
    // One pair of hooks, although the icon was marked twice: once through its parent and once
    // directly.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnDisable Icon", "OnDestroy Icon"));
    EXPECT_EQ(table.ChildCount(), 0u);
    EXPECT_FALSE(cellRef);
    // The original handle, its copy and the converted one must each be emptied, since none of them
    // keeps the object alive.
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(copiedRef.Get(), nullptr);
    EXPECT_EQ(movedRef.Get(), nullptr);
    EXPECT_EQ(manager.PendingDestroyCount(), 0u);
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(SceneObjectTest, DestroyingAComponentKeepsItsObject) {
    SceneObject& object = scene.CreateObject("Object");
    auto& probe = object.AddComponent<ProbeComponent>(&journal);
    ObjectRef<ProbeComponent> ref(&probe);
    TakeJournal();
    probe.Destroy();
    // The component stays reachable until the end of the frame, like a destroyed object.
    EXPECT_EQ(object.GetComponent<ProbeComponent>(), &probe);
    manager.EndOfFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("OnDisable Object", "OnDestroy Object"));
    EXPECT_EQ(object.GetComponent<ProbeComponent>(), nullptr);
    EXPECT_FALSE(ref);
    // The transform cannot be removed on its own, since each object has to keep one.
    EXPECT_THROW(object.GetTransform().Destroy(), std::logic_error);
}

TEST_F(SceneObjectTest, DestroyFromOnDestroyIsHandledInTheSameEndOfFrame) {
    SceneObject& first = scene.CreateObject("First");
    SceneObject& second = scene.CreateObject("Second");
    second.AddComponent<ProbeComponent>(&journal);
    auto& probe = first.AddComponent<ProbeComponent>(&journal);
    // Asks for another destruction while the manager is already working through the pending ones.
    probe.onDestroy = [&second](ProbeComponent&) { second.Destroy(); };
    TakeJournal();
    first.Destroy();
    manager.EndOfFrame();
    // Second follows in the same pass and after First is finished, so the pass has to go on until
    // no requests are left, including those added on the way.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnDisable First", "OnDestroy First", "OnDisable Second", "OnDestroy Second"));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(SceneObjectTest, HandlesSurviveCopyMoveAndReassignment) {
    // These objects belong to the test and not to a scene, so reset destroys them at once, with no
    // frame in between.
    auto first = std::make_unique<SceneObject>("First");
    auto second = std::make_unique<SceneObject>("Second");
    std::vector<ObjectRef<SceneObject>> refs;
    for (int i = 0; i < 20; ++i) {  // reallocation moves every element
        refs.emplace_back(i % 2 == 0 ? first.get() : second.get());
    }
    ObjectRef<SceneObject> reassigned(first.get());
    // The handle has to let go of First here; otherwise destroying First would empty it although
    // it now points to Second.
    reassigned = ObjectRef<SceneObject>(second.get());
    first.reset();
    for (int i = 0; i < 20; ++i) {
        // Even entries pointed to First and are empty now, odd ones still point to Second.
        EXPECT_EQ(refs[i].Get(), i % 2 == 0 ? nullptr : second.get()) << i;
    }
    EXPECT_EQ(reassigned.Get(), second.get());
    // Second is destroyed after twenty of its former and present neighbours in the vector are
    // gone, and the one handle left must still be emptied.
    refs.clear();
    second.reset();
    EXPECT_FALSE(reassigned);
}

TEST_F(SceneObjectTest, SiblingOrderDecidesUpdateOrder) {
    SceneObject& root = scene.CreateObject("Root");
    for (const char* name : {"A", "B", "C"}) {
        root.AddChild(name).AddComponent<ProbeComponent>(&journal);
    }
    SceneObject& a = *root.Find("A");
    SceneObject& c = *root.Find("C");
    // Reads the order afresh from the root at each call.
    auto names = [&] {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            result.push_back(root.ChildAt(i).Name());
        }
        return result;
    };
    c.SetAsFirstSibling();
    EXPECT_THAT(names(), ElementsAre("C", "A", "B"));
    EXPECT_EQ(c.SiblingIndex(), 0u);
    // The index counts after the object has been taken out: C, A, B without C is A, B, and
    // inserting at 1 gives A, C, B.
    c.SetSiblingIndex(1);
    EXPECT_THAT(names(), ElementsAre("A", "C", "B"));
    a.SetAsLastSibling();
    EXPECT_THAT(names(), ElementsAre("C", "B", "A"));
    // An index past the end is cut to the last place.
    c.SetSiblingIndex(99);
    EXPECT_THAT(names(), ElementsAre("B", "A", "C"));

    // Drops the Awake and OnEnable entries, which follow the order in which the children were
    // added.
    TakeJournal();
    manager.Update(0.1f);
    TakeJournal();  // the starts
    manager.Update(0.1f);
    EXPECT_THAT(TakeJournal(), ElementsAre("Update B", "Update A", "Update C"));
}

// The id tells markers apart, so a test can check which one a lookup found and in which order.
class Marker : public CopyableComponent<Marker> {
public:
    explicit Marker(int id = 0) : id(id) {}
    int id;
};

// Has no relation to Component, so it tests lookups by an interface that a component merely
// implements.
struct ICatcher {
    virtual ~ICatcher() = default;
    virtual int Catch() const = 0;
};

class Catcher : public CopyableComponent<Catcher>, public ICatcher {
public:
    int Catch() const override { return 7; }
};

TEST_F(SceneObjectTest, ComponentLookupsInChildrenAndParents) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& hidden = root.AddChild("Hidden");
    SceneObject& deep = hidden.AddChild("Deep");
    SceneObject& shown = root.AddChild("Shown");
    hidden.SetActive(false);
    hidden.AddComponent<Marker>(1);
    deep.AddComponent<Marker>(2);
    shown.AddComponent<Marker>(3);
    shown.AddComponent<Marker>(4);
    root.AddComponent<Catcher>();

    auto ids = [](const std::vector<Marker*>& markers) {
        std::vector<int> result;
        for (Marker* marker : markers) {
            result.push_back(marker->id);
        }
        return result;
    };
    // Switching off Hidden also rules out Deep below it, so the first marker among active objects
    // is the 3 on Shown.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(false)->id, 3);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_THAT(ids(root.GetComponentsInChildren<Marker>(false)), ElementsAre(3, 4));
    // The walk takes an object, then its whole subtree, then the next sibling: Hidden, Deep,
    // Shown. Components on one object come in the order they were added.
    EXPECT_THAT(ids(root.GetComponentsInChildren<Marker>(true)), ElementsAre(1, 2, 3, 4));
    // The search covers the starting object too, and that is inactive here.
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(false), nullptr);
    EXPECT_THAT(ids(shown.GetComponents<Marker>()), ElementsAre(3, 4));

    // Root is active and carries the Catcher; the inactive objects on the way up do not end the
    // search.
    EXPECT_EQ(deep.GetComponentInParent<Catcher>(), root.GetComponent<Catcher>());
    EXPECT_EQ(deep.GetComponentInParent<Marker>(false), nullptr) << "inactive objects are skipped";
    // The upward search starts at the object itself, so Deep's own marker comes before Hidden's.
    EXPECT_EQ(deep.GetComponentInParent<Marker>(true)->id, 2);
    ICatcher* catcher = shown.GetComponentInParent<ICatcher>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher->Catch(), 7);
    // The transform is found like other components. For a plain object it is no RectTransform, so
    // the next lookup gives null.
    EXPECT_EQ(shown.GetComponent<Transform>(), &shown.GetTransform());
    EXPECT_EQ(shown.GetComponent<RectTransform>(), nullptr);
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivity) {
    SceneObject& left = scene.CreateObject("Left");
    left.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    left.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject& right = scene.CreateObject("Right");
    right.GetTransform().SetLocalPosition({-5.0f, 3.0f, 0.0f});
    right.SetActive(false);
    SceneObject& item = left.AddChild("Item");
    item.GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    item.AddComponent<ProbeComponent>(&journal);
    TakeJournal();

    // Without a second argument the world pose is kept, so the local values are recalculated for
    // the new parent.
    item.SetParent(&right);
    // The new parent is inactive, so moving there disables the item just as switching it off
    // would.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnDisable Item"));
    EXPECT_EQ(item.Parent(), &right);
    EXPECT_EQ(left.ChildCount(), 0u);
    Vector3 world = item.GetTransform().Position();
    // Under Left the item was at 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2. Right stands at (-5, 3)
    // without scale, so the local position becomes (17, -1) to stay there.
    EXPECT_FLOAT_EQ(world.x, 12.0f);
    EXPECT_FLOAT_EQ(world.y, 2.0f);
    EXPECT_FLOAT_EQ(item.GetTransform().LossyScale().x, 2.0f);

    // Passing null makes the item a root of the scene, placed after Left and Right. It is no
    // longer under an inactive parent, so it is enabled again.
    item.SetParent(nullptr, false);
    EXPECT_THAT(TakeJournal(), ElementsAre("OnEnable Item"));
    EXPECT_EQ(scene.RootAt(2).Name(), "Item");
    EXPECT_FLOAT_EQ(item.GetTransform().Position().x, 17.0f);  // the local values were kept

    // A parent inside the object's own subtree would close a loop and cut it off from the scene,
    // so the object itself and its descendants are refused.
    EXPECT_THROW(left.SetParent(&left), std::logic_error);
    SceneObject& inner = left.AddChild("Inner");
    EXPECT_THROW(left.SetParent(&inner), std::logic_error);
}

TEST_F(SceneObjectTest, UnloadingASceneDestroysItsObjectsAndTellsSubscribers) {
    SceneObject& root = scene.CreateObject("Root");
    root.AddChild("Child").AddComponent<ProbeComponent>(&journal);
    ObjectRef<SceneObject> rootRef(&root);
    std::vector<std::string> unloaded;
    // Notes the journal's length at the moment of the notice. The value 2 shows that both hooks
    // had already run.
    SceneSubscription subscription = manager.SubscribeSceneUnloaded(
        [&](const Scene& gone) { unloaded.push_back(gone.Name() + " " + std::to_string(journal.size())); });
    TakeJournal();
    // The scene is gone from the manager after this, so nothing below may use the fixture's scene
    // or its objects.
    manager.UnloadSceneNow(scene);
    EXPECT_THAT(journal, ElementsAre("OnDisable Child", "OnDestroy Child"));
    EXPECT_THAT(unloaded, ElementsAre("Test 2")) << "objects go before the notice";
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(manager.SceneCount(), 0u);
}

TEST_F(SceneObjectTest, StructuralCallsThatWouldBreakAWalkAreRefused) {
    SceneObject& object = scene.CreateObject("Object");
    auto& probe = object.AddComponent<ProbeComponent>();
    manager.Update(0.1f);
    // Unloading now would destroy the objects that the running update is still walking over.
    probe.onUpdate = [this](ProbeComponent&) { manager.UnloadSceneNow(scene); };
    // The exception comes from inside the hook and passes through the manager's own Update to the
    // test.
    EXPECT_THROW(manager.Update(0.1f), std::logic_error);
    probe.onUpdate = nullptr;
    manager.Update(0.1f);  // the walk recovers from the failed call
    // One update before the refused call, one during it and one after. The middle one counts
    // because the probe adds to its counter before it runs the action.
    EXPECT_EQ(probe.updates, 3);
}

// Uses no fixture, because a template is an object tree that lives outside any scene.
TEST(SceneObjectTemplates, TemplatesGetNoHooksAndRefuseMisuse) {
    std::vector<std::string> journal;
    auto cell = std::make_unique<SceneObject>("Cell");
    cell->AddComponent<Testing::ProbeComponent>(&journal);
    SceneObject& icon = cell->AddChild("Icon");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(cell->GetScene(), nullptr);

    // No frame will come to finish a delayed destruction here, so the child is removed inside the
    // call and icon must not be used afterwards.
    icon.Destroy();  // a template child goes at once
    EXPECT_EQ(cell->ChildCount(), 0u);
    // The root belongs to the unique_ptr above; destroying it from within would leave that owner
    // with a dead pointer.
    EXPECT_THROW(cell->Destroy(), std::logic_error);

    SceneManager manager;
    Scene& scene = manager.CreateScene("Other");
    SceneObject& live = scene.CreateObject("Live");
    // A live object may not move under a template, which belongs to no scene and gets no hooks.
    EXPECT_THROW(live.SetParent(cell.get()), std::logic_error);
    EXPECT_THROW(live.AdoptChild(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
