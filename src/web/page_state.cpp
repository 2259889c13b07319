/*
 * Builds a JSON snapshot of the running game for the page. DescribeGame first writes what exists
 * in both scenes, and stops there while the main scene has no scope. Otherwise it adds the table,
 * inventory and recipes from the scope's container, and DescribeScreen adds the places to touch.
 * Each of those places goes through TouchPoint, which turns a scene object into canvas coordinates
 * or null.
 */
#include "web/page_state.h"

#include <nlohmann/json.hpp>

#include "app/autoplay/screen_reader.h"
#include "game/cooking/cooking_table.h"
#include "game/inventory/inventory.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/start_game_window.h"
#include "platform/audio/sdl_audio_backend.h"

namespace Web {
namespace {

// An empty slot becomes JSON null instead of being left out, so the entries after it keep their
// positions.
nlohmann::json IdOf(const Game::Settings::IIngredient* ingredient) {
    return ingredient != nullptr ? nlohmann::json(ingredient->Id()) : nlohmann::json(nullptr);
}

// Where a finger reaches the object, in canvas pixels from the top left; null when nothing does.
nlohmann::json TouchPoint(const Game::Autoplay::ScreenReader& screen, const Platform::SceneObject* object,
                          int outputHeight) {
    if (object == nullptr || !Game::Autoplay::ScreenReader::IsShown(object)) {
        return nullptr;
    }
    // Even a shown object may have no point that can be clicked, so this result is checked
    // separately.
    const std::optional<Platform::Vector2> point = screen.FindClickPoint(*object);
    if (!point) {
        return nullptr;
    }
    // Click points measure y from the bottom and the page measures it from the top: at a height of
    // 720, y = 100 becomes 620.
    return {point->x, static_cast<float>(outputHeight) - point->y};
}

// Takes the window's button getter as a member pointer, so one template serves window types whose
// getters have different names. A window that is not found, is hidden or has no button gives
// nullptr, which lets the caller try the next type.
template <class Window>
const Platform::SceneObject* ShownWindowButton(const Game::Autoplay::ScreenReader& screen,
                                               Platform::Button* (Window::*button)() const) {
    const Window* window = screen.Find<Window>(true);
    if (window == nullptr || !Game::Autoplay::ScreenReader::IsShown(&window->GetSceneObject()) ||
        (window->*button)() == nullptr) {
        return nullptr;
    }
    return &(window->*button)()->GetSceneObject();
}

// The touch points of the play field and of the window in front, if one is shown.
nlohmann::json DescribeScreen(Game::GameApplication& game) {
    Game::Autoplay::ScreenReader screen(game.Engine().Scenes(), game.Engine().Events());
    const int height = game.Engine().Metrics().Size().Value().y;
    nlohmann::json points = nlohmann::json::object();
    // The order of these tests is the priority: a level completed window hides a new recipe window
    // from the result, and either one hides the start window.
    const Platform::SceneObject* button =
        ShownWindowButton(screen, &Game::Ui::LevelCompletedWindow::OkButton);
    if (button == nullptr) {
        button = ShownWindowButton(screen, &Game::Ui::NewRecipeWindow::OkButton);
    }
    if (button == nullptr) {
        button = ShownWindowButton(screen, &Game::Ui::StartGameWindow::ConfirmButton);
    }
    // This key is present even without a window, with the value null. The table and inventory keys
    // below appear only when their view is found, so a reader has to allow for their absence.
    points["windowButton"] = TouchPoint(screen, button, height);
    if (const auto* table = screen.Find<Game::Ui::CookingTableView>()) {
        nlohmann::json cells = nlohmann::json::array();
        for (const Game::Ui::ItemCellView* cell : table->IngredientCells()) {
            // A missing cell still adds a null, so index i in the array stays cell i of the table.
            cells.push_back(TouchPoint(screen, cell != nullptr ? &cell->GetSceneObject() : nullptr, height));
        }
        points["tableCells"] = cells;
        // The parts have different types, so the lambda is generic; it needs only GetSceneObject
        // from each.
        const auto objectOf = [](const auto* part) -> const Platform::SceneObject* {
            return part != nullptr ? &part->GetSceneObject() : nullptr;
        };
        points["toolCell"] = TouchPoint(screen, objectOf(table->ToolCell()), height);
        points["resultCell"] = TouchPoint(screen, objectOf(table->ResultCell()), height);
        points["cookButton"] = TouchPoint(screen, objectOf(table->CookButton()), height);
    }
    if (const auto* inventory = screen.Find<Game::Ui::InventoryView>()) {
        nlohmann::json items = nlohmann::json::object();
        auto add = [&](const Game::Ui::ItemCellView& cell) {
            // Empty cells are skipped, and the first cell holding an id keeps the entry. Tool
            // cells are added before ingredient cells, so an id found in both would point to the
            // tool cell.
            if (cell.Ingredient() != nullptr && !items.contains(cell.Ingredient()->Id())) {
                items[cell.Ingredient()->Id()] = TouchPoint(screen, &cell.GetSceneObject(), height);
            }
        };
        for (const Game::Ui::ItemCellView* cell : inventory->ToolCells()) {
            if (cell != nullptr) {
                add(*cell);
            }
        }
        for (std::size_t i = 0; i < inventory->IngredientCellCount(); ++i) {
            add(inventory->IngredientCellAt(i));
        }
        points["inventory"] = items;
    }
    return points;
}

}  // namespace

nlohmann::json DescribeGame(Game::GameApplication& game) {
    nlohmann::json state = nlohmann::json::object();
    // The profile comes from the project container, not the scene's, so the level can be reported
    // in the start scene too.
    state["level"] = game.ProjectContainer().Resolve<Game::Misc::PlayerProfile>().CurrentLevelNum();
    // A null scope is what marks the start scene, both for the name below and for the early return
    // further down.
    Game::Installers::MainSceneScope* scope = game.SceneScope();
    state["scene"] =
        scope != nullptr ? Game::GameApplication::MAIN_SCENE_NAME : Game::GameApplication::START_SCENE_NAME;
    state["canvas"] = {game.Engine().Metrics().Size().Value().x, game.Engine().Metrics().Size().Value().y};
    // Without reported insets all four margins are written as the defaults of SafeAreaInsets, so
    // the array keeps its four entries.
    const Platform::SafeAreaInsets insets =
        game.Engine().Metrics().Insets().value_or(Platform::SafeAreaInsets{});
    state["safeArea"] = {insets.top, insets.right, insets.bottom, insets.left};
    const Platform::IAudioBackend& audio = game.Engine().Audio().Backend();
    // The two counters exist only on the SDL backend; with another one the cast gives nullptr and
    // both are reported as 0.
    const auto* device = dynamic_cast<const Platform::SdlAudioBackend*>(&audio);
    state["audio"] = {{"backend", audio.Name()},
                      {"mixedFrames", device != nullptr ? device->MixedFrames() : 0},
                      {"streamingVoices", device != nullptr ? device->StreamingVoiceCount() : 0}};
    // The keys from "table" to "touch" are absent in this case, not null, so scripts should check
    // "scene" or the key itself first.
    if (scope == nullptr) {
        return state;
    }
    const auto& table = scope->Container().Resolve<Game::CookingSystem::CookingTable>();
    nlohmann::json cells = nlohmann::json::array();
    for (const Game::Settings::IIngredient* ingredient : table.Ingredients()) {
        cells.push_back(IdOf(ingredient));
    }
    state["table"] = cells;
    state["tool"] = IdOf(table.CookingTool().Value());
    state["result"] = IdOf(table.Result().Value());
    nlohmann::json inventory = nlohmann::json::array();
    for (const Game::Settings::IIngredient* ingredient :
         scope->Container().Resolve<Game::InventorySystem::Inventory>().Contents()) {
        inventory.push_back(IdOf(ingredient));
    }
    state["inventory"] = inventory;
    const auto& library = scope->Container().Resolve<Game::RecipeLibrarySystem::KnownRecipesLibrary>();
    nlohmann::json known = nlohmann::json::array();
    for (const Game::Settings::IRecipe* recipe : library.KnownRecipes().Items()) {
        known.push_back(recipe->Id());
    }
    state["knownRecipes"] = known;
    // Known recipes are listed by id, but of the trash recipes only the number is given.
    state["trashRecipes"] = library.TrashRecipes().Count();
    state["touch"] = DescribeScreen(game);
    return state;
}

}  // namespace Web
