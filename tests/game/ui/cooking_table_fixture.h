/*
 * Drives the cooking table and inventory views on a headless engine, so that tests act through
 * taps, drags and frames and then read either the views or the gameplay model. The catalogue
 * supplies items and recipes, the level builds the model on them, and the fixture builds the
 * scene, binds all of it into one container and injects the canvas. Start has to run first,
 * because the engine, the level and the scene pointers are null until then. Time moves only when
 * the frame helpers step the loop, so a flight or a cooking needs enough frames to end.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/cooking/cooking_service.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/events/ui_messenger.h"
#include "game/inventory/inventory.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/cooking_table_ui_components.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/i_object_injector.h"
#include "game/ui/inventory_ui_components.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/result_touch_catcher.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/camera/camera.h"
#include "platform/core/task_scope.h"
#include "platform/engine/engine.h"
#include "platform/injection/di_container.h"
#include "platform/particles/particle_components.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace Game::Ui::Testing {

// A kitchen with descriptions and pictures:
//   salad = tomato + onion + knife (1 s), soup = water + onion + pot (0.5 s)
// The level starts with tomato, onion, water, salt, knife and pot.
struct TableCatalog {
    // Cells and model hand out pointers into this collection and the tests compare items by
    // address, so the catalogue must stay in place as long as a level uses it.
    Settings::Ingredients ingredients;
    Settings::Recipes recipes;
    Settings::GameSettings settings;

    // Throws instead of returning null, so a mistyped id stops the test here and not later inside
    // a view or a comparison with an empty cell.
    const Settings::IIngredient* Item(const std::string& id) const {
        const Settings::IIngredient* found = ingredients.GetIngredient(id);
        if (found == nullptr) {
            throw std::logic_error("the table catalog has no " + id);
        }
        return found;
    }
};

// Lives on the heap so that its address stays fixed while the level and the container refer to its
// parts.
inline std::unique_ptr<TableCatalog> MakeTableCatalog() {
    using Settings::Ingredient;
    std::vector<Ingredient> table;
    // Dishes are ordinary ingredients too. The texts follow one pattern so that tests can predict
    // the description line: "onion" gives "Name of onion" and "About onion". The boolean marks
    // tools, hence false here and true for the knife and the pot.
    for (const char* id : {"tomato", "onion", "water", "salt", "salad", "soup"}) {
        table.emplace_back(id, std::string("Name of ") + id, false, std::string("About ") + id,
                           std::string("icons/") + id + ".png");
    }
    table.emplace_back("knife", "Knife", true, "About knife", "icons/knife.png");
    table.emplace_back("pot", "Pot", true, "About pot", "icons/pot.png");
    std::vector<Settings::Recipe> recipes;
    // A recipe names its tool in the same list as its ingredients. The last number is the cooking
    // time in seconds: at 60 frames a second, salad takes 60 frames and soup 30.
    recipes.emplace_back("salad", std::vector<std::string>{"tomato", "onion", "knife"}, "salad", "", 1.0f);
    recipes.emplace_back("soup", std::vector<std::string>{"water", "onion", "pot"}, "soup", "", 0.5f);
    // Trash is passed beside the table of items, and the tests reach it through Trash().
    auto catalog = std::make_unique<TableCatalog>(TableCatalog{
        Settings::Ingredients(std::move(table), Ingredient("trash", "Trash", false, "Nothing good", "")),
        Settings::Recipes(std::move(recipes)), Settings::GameSettings(2.0f, 0.5f, 0.5f, 0.25f)});
    // Initialisation waits until both collections have been moved into their final home, so
    // whatever it sets up refers to that place.
    catalog->ingredients.Initialize();
    catalog->recipes.Initialize();
    return catalog;
}

// Injects from a container, as the scene scope's object injector does.
class FixtureObjectInjector final : public IObjectInjector {
public:
    // Keeps a reference, so the container has to outlive the injector.
    explicit FixtureObjectInjector(const Platform::DiContainer& container) : _container(container) {}
    void InjectGO(Platform::SceneObject& object) override { _container.InjectGameObject(object); }

private:
    const Platform::DiContainer& _container;
};

// The gameplay model of one level on the engine's clock, with the container the views take it from.
struct TableLevel {
    // Members are built in declaration order, which is also the order of need: the library takes
    // the messenger and the tasks, and the table takes the library and the cooking service. A
    // member moved above something it uses would be handed an object that is not constructed yet.
    TableLevel(const TableCatalog& catalog, Platform::IPreferenceStore& preferences, Platform::Engine& engine)
        : tasks(engine.GetScheduler()),
          inventory(catalog.ingredients,
                    std::vector<std::string>{"tomato", "onion", "water", "salt", "knife", "pot"}),
          library(levelMessenger, catalog.recipes, catalog.ingredients, catalog.settings, preferences, tasks),
          cookingService(catalog.recipes, catalog.ingredients),
          table(library, catalog.recipes, catalog.ingredients, cookingService, levelMessenger,
                catalog.settings, engine.GetClock()),
          injector(container) {}

    Platform::TaskScope tasks;
    Events::Level::LevelMessenger levelMessenger;
    Events::Ui::UiMessenger uiMessenger;
    InventorySystem::Inventory inventory;
    RecipeLibrarySystem::KnownRecipesLibrary library;
    CookingSystem::CookingService cookingService;
    CookingSystem::CookingTable table;
    // Empty after construction; the fixture fills it once the scene objects exist. It stands
    // before the injector, which refers to it.
    Platform::DiContainer container;
    FixtureObjectInjector injector;
};

// A headless engine with the play field built from the real templates on a 1080x1920 canvas (one unit
// per pixel, origin at the centre):
//   Canvas/Safe/UiRoot/Inventory      templates/inventory.json, the inventory band
//   Canvas/Safe/UiRoot/CookingTable   templates/cooking_table.json, the cooking table band
//   Canvas/Safe/UiRoot/ResultTouch    a clear full-screen ResultTouchCatcher handing clicks to the result
//   cell Canvas/Safe/DynamicUiRoot         the free cell and the result effects
// The scene is injected in that order, as the main scene is.
class CookingTableTest : public ::testing::Test {
public:
    // Length of one simulated frame in seconds; the tests' time tolerances are multiples of it.
    static constexpr float FRAME = 1.0f / 60.0f;

    // Builds the level; `knownRecipes` and `trashRecipes` are the stored JSON of the known-recipes library.
    void Start(const std::string& knownRecipes = "[]", const std::string& trashRecipes = "[]") {
        // Stored before the level is built, because the library receives this store in its
        // constructor.
        preferences.SetString("knownRecipes", knownRecipes);
        preferences.SetString("trashRecipes", trashRecipes);
        Platform::EngineSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.headless = true;
        settings.windowSize = {1080, 1920};
        engine = std::make_unique<Platform::Engine>(settings);
        Platform::ComponentRegistry& registry = engine->Registry();
        // The engine may have registered the particle components already, so they are added only
        // if absent.
        if (!registry.Contains("ParticleSystem")) {
            Platform::RegisterParticleComponents(registry);
        }
        // The templates name these component types, so both registrations have to precede the
        // instantiation in BuildScene.
        RegisterInventoryUiComponents(registry);
        RegisterCookingTableUiComponents(registry);
        // The order matters from here on: Bind dereferences views and services that BuildScene
        // creates and fills the container owned by the level, and injection can resolve only what
        // has been bound.
        level = std::make_unique<TableLevel>(*catalog, preferences, *engine);
        BuildScene();
        Bind();
        level->container.InjectGameObject(*canvasObject);
        Frames(1);
    }

    // Tasks end before the scenes go, so no coroutine resumes on destroyed views. A test may
    // already have done both steps itself, so they have to bear being repeated. The null checks
    // cover a test that did not get through Start.
    ~CookingTableTest() override {
        if (level) {
            level->tasks.End();
        }
        if (engine) {
            engine->Scenes().Shutdown();
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Loop().Step(FRAME);
        }
    }
    // Steps whole frames until the time is reached, so it may overshoot by part of a frame: 0.3 s
    // takes 18 frames and 0.28 s takes 17. The small margin keeps rounding in the summed clock
    // from adding one more frame.
    void RunFor(double seconds) {
        const double end = engine->GetClock().Time() + seconds;
        while (engine->GetClock().Time() < end - 1e-9) {
            Frames(1);
        }
    }

    // --- The play field ---------------------------------------------------------------------------------

    CookingTableView& View() const { return *tableObject->GetComponent<CookingTableView>(); }
    InventoryView& Inventory() const { return *inventoryObject->GetComponent<InventoryView>(); }
    // Takes indices 0 to 3, left to right in TableContents. A negative index becomes a huge
    // unsigned number, so at() throws for it as well.
    ItemCellView& TableCell(int index) const {
        return *View().IngredientCells().at(static_cast<std::size_t>(index));
    }
    ItemCellView& ToolCell() const { return *View().ToolCell(); }
    ItemCellView& ResultCell() const { return *View().ResultCell(); }
    Code::Ui::FreeCellView& FreeCell() const { return *freeCell; }
    // The inventory cell that shows the item now.
    ItemCellView& InventoryCell(const std::string& id) const {
        // False asks for a cell that already holds the item. With true, as the test of a taken
        // dish uses it, the lookup can also offer an empty cell for an item not yet held.
        ItemCellView* cell = Inventory().GetIngredientCell(catalog->Item(id), false).Cell;
        if (cell == nullptr) {
            throw std::logic_error("no inventory cell shows " + id);
        }
        return *cell;
    }
    // The path starts at a root object of the scene, as in "Canvas/Safe/UiRoot/Inventory".
    Platform::SceneObject& Node(const std::string& path) const {
        Platform::SceneObject* node = scene->Find(path);
        if (node == nullptr) {
            throw std::logic_error("the scene has no node " + path);
        }
        return *node;
    }
    // The item ids of the table model's four cells, "-" for an empty one, and the tool.
    std::string TableContents() const {
        // Gives for example "tomato onion - - | knife". It reads the model, not the views, so an
        // item flying home still counts until its flight ends.
        std::string text;
        for (const Settings::IIngredient* item : level->table.Ingredients()) {
            text += (item != nullptr ? item->Id() : std::string("-")) + " ";
        }
        const Settings::IIngredient* tool = level->table.CookingTool().Value();
        return text + "| " + (tool != nullptr ? tool->Id() : std::string("-"));
    }
    // Copies of an effect template under the dynamic root.
    std::vector<Platform::SceneObject*> Effects(const std::string& rootName) const {
        std::vector<Platform::SceneObject*> found;
        for (std::size_t i = 0; i < dynamicRoot->ChildCount(); ++i) {
            Platform::SceneObject& child = dynamicRoot->ChildAt(i);
            // An instance carries the template's name plus the clone suffix. Instances already
            // marked for destruction are skipped, so a finished effect is not counted. Direct
            // children alone are searched.
            if (child.Name() == rootName + std::string(Platform::SceneObject::CLONE_SUFFIX) &&
                !child.IsDestroyPending()) {
                found.push_back(&child);
            }
        }
        return found;
    }

    // --- Pointer gestures (world points; the canvas plane maps one unit to one pixel) -------------------

    Platform::Vector2 Pixel(const Platform::Vector3& world) const { return canvas->WorldToScreen(world); }
    // No frame passes between press and release, so the press has no duration and cannot become a
    // drag. The handlers run inside these calls, and tests check some results before the next
    // frame.
    void Tap(const Platform::Vector3& at) {
        engine->Events().OnPointerDown(FINGER, Pixel(at));
        engine->Events().OnPointerUp(FINGER, Pixel(at));
    }
    void Tap(const ItemCellView& cell) { Tap(cell.GetPosition()); }
    // Presses at `from`, holds for `held` seconds, moves to `to` in a few frames and releases there.
    void DragAndDrop(const Platform::Vector3& from, const Platform::Vector3& to, double held = 0.0) {
        engine->Events().OnPointerDown(FINGER, Pixel(from));
        if (held > 0.0) {
            RunFor(held);
        }
        const Platform::Vector2 start = Pixel(from);
        const Platform::Vector2 end = Pixel(to);
        // With x going from 100 to 500 the pointer visits 200, 300, 400 and 500, one frame each.
        // The last move already reaches the target, so the release happens where the pointer
        // rests. The flight that follows is left to the caller's RunFor.
        for (int step = 1; step <= 4; ++step) {
            engine->Events().OnPointerMove(FINGER, start + (end - start) * (static_cast<float>(step) / 4.0f));
            Frames(1);
        }
        engine->Events().OnPointerUp(FINGER, end);
    }
    // An inventory item is dragged only after a press held longer than the scroll's catch time.
    void DragFromInventory(const std::string& id, const Platform::Vector3& to) {
        // Items on the table are dragged with no hold at all; the 0.3 s here is needed for the
        // inventory alone.
        DragAndDrop(InventoryCell(id).GetPosition(), to, 0.3);
    }
    // Taps an inventory item and waits for its flight to the table.
    void SendToTable(const std::string& id) {
        // The item must not be on the table yet, because a tap on such an item calls it back.
        // Ingredients fill the first empty cell and a tool goes to the tool cell, replacing the
        // one there.
        Tap(InventoryCell(id));
        RunFor(0.3);
    }

    // Down, move and up share this pointer id, which makes them one gesture.
    static constexpr std::int64_t FINGER = 3;

    // Members are destroyed in reverse order, so the level goes before the engine, the preferences
    // and the catalogue it refers to.
    std::unique_ptr<TableCatalog> catalog = MakeTableCatalog();
    Platform::MemoryPreferenceStore preferences;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<TableLevel> level;
    // The raw pointers below own nothing. BuildScene sets them, the scene owns their targets, and
    // they must not be used after the scenes shut down.
    Platform::Scene* scene = nullptr;
    Platform::SceneObject* canvasObject = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::SceneObject* inventoryObject = nullptr;
    Platform::SceneObject* tableObject = nullptr;
    Platform::SceneObject* resultTouchObject = nullptr;
    Platform::SceneObject* uiRoot = nullptr;
    Platform::SceneObject* dynamicRoot = nullptr;
    Code::Ui::FreeCellView* freeCell = nullptr;
    std::unique_ptr<CameraPositionService> cameraPositionService;

private:
    // Anchors and pivot lie on the top edge, so `top` counts down from the top of the canvas. The
    // table at 380 with height 760 spans y 580 to -180 around the centre, and the inventory at
    // 1160 with height 740 spans -200 to -940.
    static void PlaceBand(Platform::SceneObject& node, float top, float height) {
        Platform::RectTransform& rect = *node.GetRectTransform();
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta({0.0f, height});
        rect.SetAnchoredPosition({0.0f, -top});
    }

    void BuildScene() {
        scene = &engine->Scenes().CreateScene("MainScene");
        Platform::SceneObject& camera3d = scene->CreateObject("Camera3D");
        camera3d.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& sceneCamera = camera3d.AddComponent<Platform::Camera>();
        canvasObject = &scene->CreateObject("Canvas", Platform::TransformKind::Rect);
        canvas = &canvasObject->AddComponent<Platform::Canvas>();
        Platform::SceneObject& uiCamera = scene->CreateObject("UICamera");
        auto& camera2d = uiCamera.AddComponent<Platform::Camera>();
        // The canvas has to exist before the UI camera is fitted to it. The pointer helpers rely
        // on that fit when they turn world points into pixels.
        camera2d.FitCanvas(canvas);
        cameraPositionService = std::make_unique<CameraPositionService>(sceneCamera, camera2d, *canvas);

        Platform::SceneObject& safe = canvasObject->AddChild("Safe", Platform::TransformKind::Rect);
        safe.GetRectTransform()->SetFillParent();
        uiRoot = &safe.AddChild("UiRoot", Platform::TransformKind::Rect);
        uiRoot->GetRectTransform()->SetFillParent();
        Platform::TemplateLibrary& templates = engine->Templates();
        inventoryObject =
            &Platform::SceneObject::Instantiate(templates.Get("templates/inventory.json"), *uiRoot);
        inventoryObject->SetName("Inventory");
        PlaceBand(*inventoryObject, 1160.0f, 740.0f);
        tableObject =
            &Platform::SceneObject::Instantiate(templates.Get("templates/cooking_table.json"), *uiRoot);
        tableObject->SetName("CookingTable");
        PlaceBand(*tableObject, 380.0f, 760.0f);
        resultTouchObject = &uiRoot->AddChild("ResultTouch", Platform::TransformKind::Rect);
        resultTouchObject->GetRectTransform()->SetFillParent();
        // The image is fully transparent but gives the catcher a surface to be hit on, so a tap
        // outside both bands can take the result too.
        resultTouchObject->AddComponent<Platform::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        // The result cell comes from the table view, so the table must be instantiated before this
        // object.
        resultTouchObject->AddComponent<ResultTouchCatcher>().SetClickCatcher(
            tableObject->GetComponent<CookingTableView>()->ResultCell());
        dynamicRoot = &safe.AddChild("DynamicUiRoot", Platform::TransformKind::Rect);
        dynamicRoot->GetRectTransform()->SetFillParent();
        freeCell = &Code::Ui::FreeCellView::CreateFreeCell(
            *templates.Get("templates/free_cell.json").GetComponent<Code::Ui::FreeCellView>(),
            dynamicRoot->GetTransform());
    }

    void Bind() {
        Platform::DiContainer& c = level->container;
        c.BindInstance(engine->GetClock());
        c.BindInstance(engine->Tweens());
        c.BindInstance(level->tasks);
        c.BindInstance(catalog->settings);
        c.BindInstance(catalog->ingredients);
        c.BindInstance(catalog->recipes);
        c.BindInstance(level->uiMessenger);
        c.BindInstance(level->inventory);
        c.BindInstance(level->table);
        c.BindInstance(*cameraPositionService);
        c.BindInstance(*freeCell);
        // Bound under the interface, because the type deduced from the argument would be the
        // concrete view; the object injector below is bound the same way.
        c.BindInstance<ICookingTableView>(View());
        c.BindInstance(Inventory());
        c.BindInstance<IObjectInjector>(level->injector);
        // Two transforms share one type, so the requester decides which it gets. The three classes
        // named here receive the dynamic root, where flights and effects live.
        auto dynamic = [](std::type_index requester) {
            return requester == std::type_index(typeid(InventoryView)) ||
                   requester == std::type_index(typeid(CookingTableView)) ||
                   requester == std::type_index(typeid(CookingTableCatchArea));
        };
        // The two conditions are exact opposites, so a requester matches one binding and not both.
        // The lambda is captured by value because the container keeps the condition after Bind
        // returns.
        c.BindInstance(uiRoot->GetTransform(), Platform::DiContainer::Contracts::TypeOnly,
                       [dynamic](std::type_index requester) { return !dynamic(requester); });
        c.BindInstance(dynamicRoot->GetTransform(), Platform::DiContainer::Contracts::TypeOnly, dynamic);
    }
};

}  // namespace Game::Ui::Testing
