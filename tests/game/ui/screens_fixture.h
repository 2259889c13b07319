#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/scene/content_folder.h"
#include "../model_fixture.h"
#include "game/ui/inventory_ui_components.h"
#include "game/ui/screens_ui_components.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/injection/di_container.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace Game::Testing {

// The small kitchen of model_fixture.h with pictures, and levels of the test's choosing.
inline std::unique_ptr<Catalog> MakeScreensCatalog(std::vector<Settings::LevelSettings> levels,
                                                   float delayBeforeRecipeShow = 0.5f,
                                                   float delayBeforeLevelCompleteShow = 0.5f) {
    using Settings::Ingredient;
    std::vector<Ingredient> table;
    for (const char* id : {"tomato", "onion", "water", "salt", "salad", "soup", "sauce"}) {
        table.emplace_back(id, std::string("Name of ") + id, false, "", std::string("icons/") + id + ".png");
    }
    table.emplace_back("knife", "Knife", true, "", "icons/knife.png");
    table.emplace_back("pot", "Pot", true, "", "icons/pot.png");
    std::vector<Settings::Recipe> recipes;
    recipes.emplace_back("salad", std::vector<std::string>{"tomato", "onion", "knife"}, "salad", "", 0.0f);
    recipes.emplace_back("soup", std::vector<std::string>{"water", "onion", "pot"}, "soup", "", 1.0f);
    recipes.emplace_back("sauce", std::vector<std::string>{"tomato", "salt", "pot"}, "sauce", "", 0.5f);
    recipes.emplace_back("brine", std::vector<std::string>{"water", "salt"}, "salt", "", 0.5f);
    recipes.emplace_back("ghost", std::vector<std::string>{"salt", "knife"}, "nowhere", "", 0.5f);
    auto catalog = std::make_unique<Catalog>(
        Catalog{Settings::Ingredients(std::move(table), Ingredient("trash", "Trash", false, "", "")),
                Settings::Recipes(std::move(recipes)), Settings::Levels(std::move(levels)),
                Settings::GameSettings(2.0f, delayBeforeRecipeShow, delayBeforeLevelCompleteShow, 0.25f)});
    catalog->ingredients.Initialize();
    catalog->recipes.Initialize();
    return catalog;
}

inline Settings::LevelSettings Level(std::vector<std::string> goals) {
    return Settings::LevelSettings(std::move(goals), {"tomato", "onion", "water", "salt", "knife", "pot"});
}

// The gameplay model of one level on the engine's clock, with the scene container the views are
// injected from.
struct ScreensLevelScope {
    ScreensLevelScope(const Catalog& catalog, Misc::PlayerProfile& profile,
                      Platform::IPreferenceStore& preferences, Platform::Engine& engine,
                      const Platform::DiContainer& project, Platform::Scene& scene)
        : tasks(engine.GetScheduler()),
          library(levelMessenger, catalog.recipes, catalog.ingredients, catalog.settings, preferences, tasks),
          quests(levelMessenger, catalog.levels, catalog.ingredients, profile, catalog.settings, tasks),
          cameras(*scene.Find("Camera3d")->GetComponent<Platform::Camera>(),
                  *scene.Find("Camera2d")->GetComponent<Platform::Camera>(),
                  *scene.Find("Canvas")->GetComponent<Platform::Canvas>()),
          container(&project) {
        container.BindInstance(tasks);
        container.BindInstance(levelMessenger);
        container.BindInstance(library);
        container.BindInstance(quests);
        container.BindInstance(cameras);
    }
    // The scope's coroutines end first; the container then runs the dispose hooks (the library saves).
    ~ScreensLevelScope() { tasks.End(); }

    Platform::TaskScope tasks;
    Events::Level::LevelMessenger levelMessenger;
    RecipeLibrarySystem::KnownRecipesLibrary library;
    Quests::QuestManager quests;
    CameraPositionService cameras;
    Platform::DiContainer container;
};

// A headless engine with the main scene made of the screens' own templates:
//   Canvas/Safe/Field   a full-screen button standing for the play field under the windows
//   Canvas/Safe/Header, StartWindow, LevelCompletedWindow, NewRecipeWindow
// with the two cameras of the scene at the roots Camera3d and Camera2d.
// Every load of "MainScene" builds a fresh level scope and injects the scene from it; every unload ends
// that scope, as the scene scope does in the game. The profile and the catalog live for the fixture.
class ScreensTest : public ::testing::Test {
public:
    static constexpr const char* MAIN_SCENE = "MainScene";

    // Starts the run: the profile reads `storedLevelIndex` (when given) from the store.
    // Lets the library know every recipe already, so a use reported straight on the messenger is no
    // discovery (which would bring up the new-recipe window).
    void KnowAllRecipes() {
        preferences.SetString(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey,
                              R"(["salad", "soup", "sauce", "brine", "ghost"])");
    }

    // `beforeLoad` runs once the engine exists, before the scenes are loaded (to adjust templates).
    void StartRun(std::vector<Settings::LevelSettings> levels, int storedLevelIndex = -1,
                  float delayBeforeRecipeShow = 0.5f, const std::function<void()>& beforeLoad = nullptr) {
        catalog = MakeScreensCatalog(std::move(levels), delayBeforeRecipeShow);
        if (storedLevelIndex >= 0) {
            preferences.SetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, storedLevelIndex);
        }
        profile = std::make_unique<Misc::PlayerProfile>(catalog->levels, preferences);
        MakeEngine();
        if (beforeLoad) {
            beforeLoad();
        }
        engine->Loader().LoadSceneNow("Start");
        engine->Loader().LoadSceneNow(MAIN_SCENE);
        Frames(1);
    }

    ~ScreensTest() override {
        if (engine) {
            engine->Scenes().Shutdown();
        }
        level.reset();
    }

    void Frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            engine->Loop().Step(delta);
        }
    }
    // Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds) {
        const double end = engine->GetClock().Time() + seconds;
        while (engine->GetClock().Time() < end - 1e-9) {
            Frames(1);
        }
    }

    Platform::Scene& MainScene() const {
        Platform::Scene* scene = engine->Scenes().FindScene(MAIN_SCENE);
        if (scene == nullptr) {
            throw std::logic_error("the main scene is not loaded");
        }
        return *scene;
    }
    Platform::SceneObject& Node(const std::string& path) const {
        Platform::SceneObject* node = MainScene().Find(path);
        if (node == nullptr) {
            throw std::logic_error("the main scene has no node " + path);
        }
        return *node;
    }
    template <class T>
    T& Get(const std::string& path) const {
        T* component = Node(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::logic_error("no such component on " + path);
        }
        return *component;
    }

    // A tap of the mouse at the centre of the object's rectangle, through input and the event system.
    void Tap(const Platform::SceneObject& object) {
        const Platform::Canvas& canvas = Get<Platform::Canvas>("Canvas");
        const Platform::Vector2 centre = object.GetRectTransform()->WorldRect().Center();
        const Platform::Vector2 pixel = canvas.WorldToScreen(Platform::Vector3{centre.x, centre.y, 0.0f});
        engine->GetInput().MouseDown(0, pixel);
        engine->GetInput().MouseUp(0, pixel);
    }
    // Counts the clicks of the play-field button under the windows.
    int FieldClicks() const { return _fieldClicks; }

    ScreensLevelScope& Scope() const { return *level; }
    int LoadCount() const { return _loadCount; }

    Platform::MemoryPreferenceStore preferences;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<Misc::PlayerProfile> profile;
    std::unique_ptr<Platform::Engine> engine;
    Platform::DiContainer project;
    std::unique_ptr<ScreensLevelScope> level;
    // Every unload and load of the main scene, in order: "unloaded", "loaded".
    std::vector<std::string> sceneJournal;

private:
    void MakeEngine() {
        for (const char* folder : {"templates", "fonts", "icons", "ui"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(PANTRYLAB_CONTENT_DIR) / folder,
                                                      _content.Root() / folder);
        }
        _content.Write("scenes/start.json", R"({"name": "Start", "roots": [{"name": "Boot"}]})");
        _content.Write("scenes/main.json", MAIN_SCENE_FILE);
        Platform::EngineSettings settings;
        settings.contentDir = _content.Root();
        settings.headless = true;
        settings.windowSize = {1080, 1920};
        settings.buildList = {{"Start", "scenes/start.json"}, {MAIN_SCENE, "scenes/main.json"}};
        engine = std::make_unique<Platform::Engine>(settings);
        Ui::RegisterScreensUiComponents(engine->Registry());
        Ui::RegisterInventoryUiComponents(engine->Registry());

        project.BindInstance(*profile);
        project.BindInstance(catalog->ingredients);
        project.BindInstance(catalog->recipes);
        project.BindInstance(catalog->levels);
        project.BindInstance(catalog->settings);
        project.BindInstance(engine->Tweens());
        project.BindInstance(engine->Loader());
        project.BindInstance(engine->Events());
        project.BindInstance(engine->GetClock());
        project.BindInstance(engine->GetScheduler());

        _loaded = engine->Scenes().SubscribeSceneLoaded([this](Platform::Scene& scene) {
            if (scene.Name() != MAIN_SCENE) {
                return;
            }
            ++_loadCount;
            sceneJournal.emplace_back("loaded");
            level =
                std::make_unique<ScreensLevelScope>(*catalog, *profile, preferences, *engine, project, scene);
            for (std::size_t i = 0; i < scene.RootCount(); ++i) {
                level->container.InjectGameObject(scene.RootAt(i));
            }
            _fieldClick = scene.Find("Canvas/Safe/Field")
                              ->GetComponent<Platform::Button>()
                              ->OnClick()
                              .AddListener([this] { ++_fieldClicks; });
        });
        _unloaded = engine->Scenes().SubscribeSceneUnloaded([this](const Platform::Scene& scene) {
            if (scene.Name() == MAIN_SCENE) {
                sceneJournal.emplace_back("unloaded");
                level.reset();
            }
        });
    }

    static constexpr const char* MAIN_SCENE_FILE = R"({"name": "MainScene", "roots": [
      {"name": "Camera3d", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Camera2d", "components": [{"type": "Camera", "projection": "orthographic", "canvas": "Canvas"}]},
      {"name": "Canvas", "rect": "fill", "components": [{"type": "Canvas"}], "children": [
        {"name": "Safe", "rect": "fill", "children": [
          {"name": "Field", "rect": "fill", "components": [{"type": "Image", "color": "#f6e7d2"}, {"type": "Button"}]},
          {"template": "templates/quest_panel.json", "name": "Header"},
          {"template": "templates/start_window.json", "name": "StartWindow"},
          {"template": "templates/level_completed_window.json", "name": "LevelCompletedWindow"},
          {"template": "templates/new_recipe_window.json", "name": "NewRecipeWindow"}]}]}]})";

    Platform::Testing::ContentFolder _content;
    Platform::SceneSubscription _loaded;
    Platform::SceneSubscription _unloaded;
    Platform::Subscription _fieldClick;
    int _fieldClicks = 0;
    int _loadCount = 0;
};

}  // namespace Game::Testing
