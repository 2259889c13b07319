/*
 * Checks that instantiating an object copies its whole tree, points references within the tree at
 * the copies, and leaves outside references alone. The fixture builds a template outside any
 * scene, with a component that refers to both kinds of target, and a probe that writes lifecycle
 * calls to a journal. The tests then copy the template, or a live copy of it, under a parent or
 * into a scene, and change the results to show that they share no state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/clone_map.h"
#include "platform/scene/probe_component.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;

// A cell view that points into its own tree (icon, label) and at something outside it (shared).
class CellView : public CopyableComponent<CellView> {
public:
    ObjectRef<SceneObject> icon;
    Transform* label = nullptr;
    SceneObject* shared = nullptr;
    int count = 0;

    // Called on the copy, whose fields still hold the template's targets. A target with a copy in
    // the map is replaced by it; `shared` has none and keeps its value.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(icon);
        map.Remap(label);
        map.Remap(shared);
    }
};

class SlicedCellView : public CellView {};  // inherits CellView's Clone, which would copy it as a CellView

class InstantiateTest : public ::testing::Test {
protected:
    InstantiateTest() {
        cellTemplate->SetLayer(5);
        SceneObject& icon = cellTemplate->AddChild("Icon", TransformKind::Rect);
        icon.SetActive(false);
        icon.GetRectTransform()->SetSizeDelta({80.0f, 80.0f});
        SceneObject& label = cellTemplate->AddChild("Label");
        label.GetTransform().SetLocalPosition({0.0f, -40.0f, 0.0f});
        view = &cellTemplate->AddComponent<CellView>();
        view->icon = &icon;
        view->label = &label.GetTransform();
        view->shared = &shared;
        view->count = 3;
        // The probe keeps the address of the journal, so the journal is declared first below and
        // outlives the objects that write to it.
        cellTemplate->AddComponent<Testing::ProbeComponent>(&journal);
    }

    std::vector<std::string> journal;
    SceneManager manager;
    Scene& scene = manager.CreateScene("Main");
    SceneObject& shared = scene.CreateObject("Shared");
    SceneObject& grid = scene.CreateObject("Grid");
    // Owned by the fixture and part of no scene, so its components get no Awake or OnEnable.
    std::unique_ptr<SceneObject> cellTemplate = std::make_unique<SceneObject>("Cell");
    CellView* view = nullptr;
};

TEST_F(InstantiateTest, CopiesCarryTheSuffixTheirOwnReferencesAndIndependentState) {
    // Passing a component copies its whole object and returns the matching component of the copy;
    // passing an object returns the copied root.
    CellView& first = SceneObject::Instantiate(*view, grid);
    SceneObject& second = SceneObject::Instantiate(*cellTemplate, grid);
    SceneObject& copy = first.GetSceneObject();

    EXPECT_EQ(copy.Name(), "Cell(Clone)");
    EXPECT_EQ(copy.Path(), "Grid/Cell(Clone)");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.Parent(), &grid);
    EXPECT_EQ(copy.Find("Icon")->Name(), "Icon") << "only the copied root gets the suffix";
    EXPECT_FALSE(copy.Find("Icon")->ActiveSelf());
    EXPECT_FLOAT_EQ(copy.Find("Icon")->GetRectTransform()->SizeDelta().x, 80.0f);
    EXPECT_FLOAT_EQ(copy.Find("Label")->GetTransform().LocalPosition().y, -40.0f);

    EXPECT_EQ(first.icon.Get(), copy.Find("Icon"));
    EXPECT_EQ(first.label, &copy.Find("Label")->GetTransform());
    EXPECT_EQ(first.shared, &shared) << "references outside the template stay";
    EXPECT_EQ(second.GetComponent<CellView>()->icon.Get(), second.Find("Icon"));

    // Changes one copy only; the checks below look for the change leaking into the template or the
    // other copy.
    first.count = 10;
    copy.Find("Label")->SetName("Renamed");
    EXPECT_EQ(view->count, 3);
    EXPECT_EQ(second.GetComponent<CellView>()->count, 3);
    EXPECT_NE(cellTemplate->Find("Label"), nullptr);
    EXPECT_EQ(view->icon.Get(), cellTemplate->Find("Icon"));

    // The copies live in the scene; the template stays inert.
    EXPECT_THAT(journal, ElementsAre("Awake Cell(Clone)", "OnEnable Cell(Clone)", "Awake Cell(Clone)",
                                     "OnEnable Cell(Clone)"));
    // Destroy only marks the object; it leaves the grid at the end of the frame, which takes the
    // child count from two to one.
    copy.Destroy();
    manager.EndOfFrame();
    EXPECT_EQ(grid.ChildCount(), 1u);
    EXPECT_EQ(view->icon.Get(), cellTemplate->Find("Icon"));
}

TEST_F(InstantiateTest, ACopyOfALiveObjectIsARootWhenGivenAScene) {
    // The source is itself a copy, so its name already ends in "(Clone)" and the next copy adds a
    // second one.
    SceneObject& original = SceneObject::Instantiate(*cellTemplate, grid);
    original.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject& copy = SceneObject::Instantiate(original, scene);
    EXPECT_EQ(copy.Name(), "Cell(Clone)(Clone)");
    EXPECT_EQ(copy.Parent(), nullptr);
    // A copy given a scene instead of a parent is appended after the existing roots.
    EXPECT_EQ(&scene.RootAt(scene.RootCount() - 1), &copy);
    EXPECT_FLOAT_EQ(copy.GetTransform().LocalScale().x, 2.0f);
}

TEST_F(InstantiateTest, AComponentThatWouldBeSlicedIsRefused) {
    // The inherited Clone would build a plain CellView from this object and lose its real type, so
    // Instantiate has to throw.
    cellTemplate->AddComponent<SlicedCellView>();
    EXPECT_THROW(SceneObject::Instantiate(*cellTemplate, grid), std::logic_error);
    // The refusal must not leave a half-built copy under the grid.
    EXPECT_EQ(grid.ChildCount(), 0u);
}

}  // namespace
}  // namespace Platform
