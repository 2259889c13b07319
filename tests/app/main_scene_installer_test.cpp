/*
 * Checks what the main scene's dependency container hands out once the real game has loaded that
 * scene. The fixture launches the game and steps it to the main scene, and the tests then resolve
 * types from the scene scope and compare the results by address with objects found in the scene
 * tree. Address comparison matters because a scene holds many objects of the same type, such as
 * Transform.
 */
#include "app/main_scene_installer.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "advertising/level_ad.h"
#include "analytics/level_analytics.h"
#include "app/game_application_fixture.h"
#include "app/object_injector.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/i_object_injector.h"
#include "game/ui/quests_panel.h"
#include "game/ui/start_game_window.h"
#include "platform/scene/scene.h"

namespace Game::Testing {
namespace {

// Remembers the container that injected it; `source` stays null when injection never reaches it.
class ScopeProbe final : public Platform::CopyableComponent<ScopeProbe>, public Platform::IInjectable {
public:
    void InjectFrom(const Platform::DiContainer& container) override { source = &container; }
    const Platform::DiContainer* source = nullptr;
};

class MainSceneInstallerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `scene`
    // without checking it.
    void SetUp() override {
        installation.remoteValues = {{"remote_settings_ready", true}};
        installation.Launch();
        ASSERT_TRUE(installation.RunUntilMainSceneLoads());
        scene = installation.app->Engine().Scenes().FindScene(GameApplication::MAIN_SCENE_NAME);
        ASSERT_NE(scene, nullptr);
    }

    // Dereferences the found object directly, so the path must exist in the scene.
    Platform::Transform& Node(const char* path) const { return scene->Find(path)->GetTransform(); }

    GameInstallation installation;
    Platform::Scene* scene = nullptr;
};

TEST_F(MainSceneInstallerTest, TheUiParentNodeDependsOnWhoAsks) {
    const Platform::DiContainer& container = installation.app->SceneScope()->Container();
    struct Case {
        // The type that asks for the Transform selects the node; `void` stands for a requester
        // without a rule of its own and gets the default, UiRoot.
        std::type_index requester;
        const char* expected;
    };
    const Case cases[] = {
        {typeid(Ui::InventoryView), "Canvas/Safe/DynamicUiRoot"},
        {typeid(Ui::CookingTableView), "Canvas/Safe/DynamicUiRoot"},
        {typeid(Ui::CookingTableCatchArea), "Canvas/Safe/DynamicUiRoot"},
        {typeid(Ui::StartGameWindow), "Canvas/Safe/UiRoot"},
        {typeid(Ui::QuestsPanel), "Canvas/Safe/UiRoot"},
        {typeid(void), "Canvas/Safe/UiRoot"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.requester.name());
        EXPECT_EQ(&container.Resolve<Platform::Transform>(test.requester), &Node(test.expected));
    }
}

TEST_F(MainSceneInstallerTest, RegistersTheSceneScopeWithItsContractsAndMakesTheFreeCell) {
    const Platform::DiContainer& container = installation.app->SceneScope()->Container();
    // Level analytics is there only for its dispose hook; the level ad policy is served by type.
    EXPECT_EQ(container.TryResolve<Analytics::LevelAnalytics>(), nullptr);
    EXPECT_NE(container.TryResolve<Advertisement::LevelAd>(), nullptr);
    // The views' injector interface injects from the scene scope.
    Platform::SceneObject row("Row");
    // The probe sits on a child, so it is reached only if injection walks down from the row.
    ScopeProbe& probe = row.AddChild("Cell").AddComponent<ScopeProbe>();
    container.Resolve<Ui::IObjectInjector>().InjectGO(row);
    EXPECT_EQ(probe.source, &container);
    EXPECT_NE(container.TryResolve<Installers::ObjectInjector>(), nullptr);

    Platform::SceneObject* freeCell = scene->Find("Canvas/Safe/DynamicUiRoot/FreeCell");
    ASSERT_NE(freeCell, nullptr);
    // The container must serve the very view that sits on this node, not a second instance.
    EXPECT_EQ(&container.Resolve<Code::Ui::FreeCellView>(), freeCell->GetComponent<Code::Ui::FreeCellView>());
    EXPECT_FALSE(freeCell->ActiveSelf());
}

}  // namespace
}  // namespace Game::Testing
