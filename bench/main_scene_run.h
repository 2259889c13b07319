#pragma once

// The composed game at a level's scene, run frame by frame with the real services on a data folder of
// its own, for the benchmarks that measure whole frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/content_loader.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/start_game_window.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"

namespace Bench {

using namespace Game;
using Platform::FrameLoop;
using Platform::Vector2;

constexpr int SETTLE_FRAMES = 120;
constexpr int START_LIMIT_FRAMES = 900;
// Frames a window's pop-up takes before its button is tapped.
constexpr int POP_UP_FRAMES = 30;
constexpr int DRAG_MOVE_FRAMES = 12;
// A back-and-forth sweep of the finger across the table takes this many frames.
constexpr int SWEEP_FRAMES = 60;

class DataFolder {
public:
    DataFolder() {
        static int counter = 0;
        _path =
            std::filesystem::temp_directory_path() /
            ("pantrylab_main_scene_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The level whose start inventory is the fullest, so the scene holds as many cells as a level shows.
inline int FullestLevelIndex() {
    const Settings::GameContent content = Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    int fullest = 0;
    std::size_t most = 0;
    for (int index = 0; index < content.levels.LevelsCount(); ++index) {
        const std::size_t count = content.levels.GetLevel(index + 1)->StartIngredientIds().size();
        if (count > most) {
            most = count;
            fullest = index;
        }
    }
    return fullest;
}

// The backend's draw calls of the last frame and its name, for the report.
inline std::pair<int, std::string> Describe(Platform::IRenderBackend& backend) {
    if (auto* sdl = dynamic_cast<Platform::SdlRenderBackend*>(&backend)) {
        return {sdl->Stats().drawCalls, sdl->RendererName()};
    }
    if (auto* null = dynamic_cast<Platform::NullRenderBackend*>(&backend)) {
        return {null->Stats().drawCalls, "null"};
    }
    return {0, "unknown"};
}

// One run of the game at the fullest level with its start window confirmed. `offscreen` opens a real
// window on SDL's offscreen driver (OpenGL here); otherwise the run is headless with the null backend.
// Frames are stepped with the fixed delta in both cases, so a windowed run is not paced to 60 Hz.
class MainSceneRun {
public:
    // `knownRecipes` is stored as the player's discovered recipes (a JSON array of ids) when given.
    explicit MainSceneRun(bool offscreen, const std::string& knownRecipes = {}) {
        if (offscreen) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
            ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
        const int levelIndex = FullestLevelIndex();
        {
            auto store = Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(_data.Path()));
            store->SetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, levelIndex);
            if (!knownRecipes.empty()) {
                store->SetString(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey, knownRecipes);
            }
            store->Flush();
        }
        GameApplicationSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.dataDir = _data.Path();
        settings.headless = !offscreen;
        settings.seed = 11;
        _app = std::make_unique<GameApplication>(settings, GameApplication::CreateDefaultServices(settings));
        _gestures.emplace(_app->Engine().GetInput());
        _fingerHook = _app->Engine().Loop().Add(Platform::FramePhase::Input, [this](float) { FeedFinger(); });
        _level = "level " + std::to_string(levelIndex + 1);
    }

    // Runs until the level's start window has been tapped away and the scene has settled. Returns
    // what went wrong, or an empty text.
    std::string ConfirmStart() {
        const auto shownWindow = [this] {
            return Autoplay::ScreenReader::IsShown(WindowObject()) && Screen().Find<Ui::InventoryView>();
        };
        if (!RunUntil(shownWindow, START_LIMIT_FRAMES)) {
            return "the start window of " + _level + " did not show within " +
                   std::to_string(START_LIMIT_FRAMES) + " frames";
        }
        Frames(POP_UP_FRAMES);
        auto* window = Screen().Find<Ui::StartGameWindow>();
        const std::optional<Vector2> confirm =
            window->ConfirmButton() ? Screen().FindClickPoint(window->ConfirmButton()->GetSceneObject())
                                    : std::nullopt;
        if (!confirm) {
            return "the start window's confirm button of " + _level + " cannot be tapped";
        }
        _gestures->Tap(*confirm);
        if (!RunUntil([this] { return !Autoplay::ScreenReader::IsShown(WindowObject()); }, SETTLE_FRAMES)) {
            return "the start window of " + _level + " stayed after its button was tapped";
        }
        Frames(SETTLE_FRAMES);
        return {};
    }

    // Puts a finger on the first item of the inventory grid, holds it until the grid lets the item go, and
    // moves it over the cooking table. Returns what went wrong, or an empty text.
    std::string PickUpItem() {
        auto* inventory = Screen().Find<Ui::InventoryView>();
        auto* table = Screen().Find<Ui::CookingTableView>();
        const Ui::ItemCellView* cell = nullptr;
        for (std::size_t i = 0;
             inventory != nullptr && cell == nullptr && i < inventory->IngredientCellCount(); ++i) {
            if (inventory->IngredientCellAt(i).Ingredient() != nullptr) {
                cell = &inventory->IngredientCellAt(i);
            }
        }
        if (cell == nullptr || table == nullptr) {
            return "the scene of " + _level + " shows no inventory item or no cooking table";
        }
        const std::optional<Vector2> from = Screen().FindClickPoint(cell->GetSceneObject());
        const std::optional<Platform::Rect> tableRect =
            Autoplay::ScreenReader::ScreenRect(table->GetSceneObject());
        if (!from || !tableRect) {
            return "the first inventory cell or the table of " + _level + " is not on the screen";
        }
        _sweepFrom =
            Vector2{tableRect->x + tableRect->width * 0.25f, tableRect->y + tableRect->height * 0.5f};
        _sweepTo = Vector2{tableRect->x + tableRect->width * 0.75f, tableRect->y + tableRect->height * 0.5f};

        _app->Engine().GetInput().FingerDown(Autoplay::GestureDriver::FINGER_ID, *from);
        const float catchTime = _app->Content().gameSettings.TimeToCatchItemInScroll();
        Frames(static_cast<int>(std::ceil(catchTime / FrameLoop::FIXED_DELTA)) + 2);
        for (int i = 1; i <= DRAG_MOVE_FRAMES; ++i) {
            _fingerAt = *from + (_sweepFrom - *from) * (static_cast<float>(i) / DRAG_MOVE_FRAMES);
            _fingerHeld = true;
            Frames(1);
        }
        if (!Autoplay::ScreenReader::IsShown(FreeCell())) {
            return "the free cell of " + _level + " does not follow the finger";
        }
        _sweeping = true;
        return {};
    }

    // Taps the object where a click reaches it and runs until the finger is up. Returns what went
    // wrong, or an empty text.
    std::string Tap(const Platform::SceneObject& object) {
        const std::optional<Vector2> point = Screen().FindClickPoint(object);
        if (!point) {
            return "'" + object.Path() + "' of " + _level + " cannot be tapped";
        }
        _gestures->Tap(*point);
        for (int i = 0; i < SETTLE_FRAMES && _gestures->Busy(); ++i) {
            Frame();
        }
        return {};
    }

    void Frame() { _app->Engine().Loop().Step(FrameLoop::FIXED_DELTA); }
    // Runs the real, paced loop for `seconds` of real time (once: the loop stays quit afterwards).
    void RunPaced(double seconds) {
        Platform::TimerHandle stop = _app->Engine().GetScheduler().After(
            seconds, [this] { _app->Engine().Quit(); }, Platform::Scheduler::TimeKind::Realtime);
        _app->Engine().Loop().Run(std::nullopt, false);
    }
    Platform::Engine& Engine() { return _app->Engine(); }
    bool FreeCellShown() const { return Autoplay::ScreenReader::IsShown(FreeCell()); }
    Platform::IRenderBackend& Renderer() { return _app->Engine().Renderer(); }

    Autoplay::ScreenReader Screen() const {
        return Autoplay::ScreenReader(_app->Engine().Scenes(), _app->Engine().Events());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

private:
    const Platform::SceneObject* WindowObject() const {
        auto* window = Screen().Find<Ui::StartGameWindow>(true);
        return window != nullptr ? &window->GetSceneObject() : nullptr;
    }
    const Platform::SceneObject* FreeCell() const {
        auto* cell = Screen().Find<Code::Ui::FreeCellView>();
        return cell != nullptr ? &cell->GetSceneObject() : nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }
    // In the input phase, as a touch screen's events arrive: queued gestures, then the held finger.
    void FeedFinger() {
        _gestures->Step();
        if (_sweeping) {
            const int step = static_cast<int>(++_sweepFrame % SWEEP_FRAMES);
            const float t = static_cast<float>(std::min(step, SWEEP_FRAMES - step)) * 2.0f / SWEEP_FRAMES;
            _fingerAt = _sweepFrom + (_sweepTo - _sweepFrom) * t;
        }
        if (_fingerHeld) {
            _app->Engine().GetInput().FingerMove(Autoplay::GestureDriver::FINGER_ID, _fingerAt);
        }
    }

    DataFolder _data;
    std::unique_ptr<GameApplication> _app;
    std::optional<Autoplay::GestureDriver> _gestures;
    Platform::FrameHook _fingerHook;
    std::string _level;
    Vector2 _fingerAt{0.0f};
    Vector2 _sweepFrom{0.0f};
    Vector2 _sweepTo{0.0f};
    long long _sweepFrame = 0;
    bool _fingerHeld = false;
    bool _sweeping = false;
};

}  // namespace Bench
