#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/screen_reader.h"
#include "e2e/e2e_installation.h"
#include "game/cooking/cooking_table.h"
#include "game/misc/player_profile.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_drag_catcher.h"
#include "game/ui/start_game_window.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/execute_events.h"

namespace Game::Testing {

// Zero-based, as Launch takes it.
constexpr int LEVEL_7_INDEX = 6;

// A player's finger on the whole game's play field: launches the installation at a chosen level, confirms
// the start window, and plays taps and drags at screen positions through the input service, as the bot
// does. Screen points are found on what is drawn, so a layout change moves the gestures with it.
class PlayFieldPlayer {
public:
    // A grid cell's press must outlast the catch time (0.25 s), or the gesture scrolls the grid.
    static constexpr int DRAG_HOLD_FRAMES = 20;
    static constexpr int DRAG_MOVE_FRAMES = 10;
    // Every flight of the field lasts well under a second.
    static constexpr int SETTLE_LIMIT_FRAMES = 120;

    ~PlayFieldPlayer() { Close(); }

    // Starts a run at `levelIndex` (zero-based, stored in the data folder as a returning player's
    // progress) and taps the start window's confirm button. Fails the test when the level does not show.
    void Launch(int levelIndex) {
        Close();
        {
            auto preferences =
                Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(game.dataDir.Path()));
            preferences->SetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, levelIndex);
            ASSERT_TRUE(preferences->Flush());
        }
        GameApplication& app = game.Launch();
        _gestures.emplace(app.Engine().GetInput());
        _secondFinger.emplace(app.Engine().GetInput(), SECOND_FINGER_ID);
        _hook = app.Engine().Loop().Add(Platform::FramePhase::Input, [this](float) {
            _gestures->Step();
            _secondFinger->Step();
        });
        ASSERT_TRUE(game.RunUntil(
            [this] {
                const auto* view = Screen().Find<Ui::InventoryView>();
                return view != nullptr && view->IngredientCellCount() > 0 &&
                       !view->IngredientCellAt(0).IsEmpty();
            },
            600))
            << "the level's inventory did not show";
        auto* window = Screen().Find<Ui::StartGameWindow>();
        ASSERT_NE(window, nullptr) << "no start window greets the player";
        Tap(ClickPoint(window->ConfirmButton()->GetSceneObject()));
        ASSERT_TRUE(game.RunUntil([window] { return !window->GetSceneObject().IsActiveInHierarchy(); }, 120))
            << "the start window stays up";
    }

    void Close() {
        _hook.Reset();
        for (auto* driver : {&_gestures, &_secondFinger}) {
            if (*driver) {
                (*driver)->Cancel();
            }
            driver->reset();
        }
        game.Close();
    }

    Autoplay::ScreenReader Screen() const {
        return Autoplay::ScreenReader(game.app->Engine().Scenes(), game.app->Engine().Events());
    }

    // --- Gestures: each plays to its end, then the field settles -------------------------------------

    void Tap(const Platform::Vector2& at) {
        _gestures->Tap(at);
        Settle();
    }
    // Plays a tap up to the frame its finger lifts, for a test that watches what follows frame by frame.
    void TapAndLift(const Platform::Vector2& at) {
        _gestures->Tap(at);
        ASSERT_TRUE(game.RunUntil([this] { return !_gestures->Busy(); }, GestureFrames()));
    }
    void Drag(const Platform::Vector2& from, const Platform::Vector2& to) {
        _gestures->Drag(from, to, DRAG_HOLD_FRAMES, DRAG_MOVE_FRAMES);
        Settle();
    }
    // Steps frames until the fingers are up, no flight is under way and every free cell is hidden.
    void Settle() {
        EXPECT_TRUE(game.RunUntil([this] { return Settled(); }, SETTLE_LIMIT_FRAMES + GestureFrames()))
            << "the play field did not settle";
    }
    bool Settled() const {
        return !FingersBusy() && game.app->Engine().Tweens().ActiveCount() == 0 && ShownFreeCells() == 0;
    }
    bool FingersBusy() const { return _gestures->Busy() || _secondFinger->Busy(); }

    // The fingers themselves, for gestures that overlap: queued gestures play while frames run.
    Autoplay::GestureDriver& Finger() { return *_gestures; }
    Autoplay::GestureDriver& SecondFinger() { return *_secondFinger; }
    void RunFrames(int frames) { game.app->Run(frames); }

    // How many free cells (the scene's and its copies) are on show: one per flight or drag.
    int ShownFreeCells() const {
        int shown = 0;
        for (Code::Ui::FreeCellView* cell : FreeCell().PoolCells()) {
            shown += cell->GetSceneObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    // Steps frames until `done` holds; returns how many it took (-1, failing the test, after `limit`).
    std::int64_t FramesUntil(const std::function<bool()>& done, int limit) {
        const Platform::Clock& clock = game.app->Engine().GetClock();
        const std::int64_t start = clock.FrameCount();
        if (!game.RunUntil(done, limit)) {
            ADD_FAILURE() << "the awaited state did not come within " << limit << " frames";
            return -1;
        }
        return clock.FrameCount() - start;
    }

    // --- Where things are on the screen ---------------------------------------------------------------

    // The point of `object`'s screen rectangle at `fraction` of its size from its bottom-left corner.
    static Platform::Vector2 PointOn(const Platform::SceneObject& object, const Platform::Vector2& fraction) {
        const std::optional<Platform::Rect> rect = Autoplay::ScreenReader::ScreenRect(object);
        if (!rect) {
            throw std::logic_error("'" + object.Path() + "' has no rectangle on a canvas");
        }
        return Platform::Vector2(rect->x, rect->y) + rect->Size() * fraction;
    }
    static Platform::Vector2 CenterOf(const Platform::SceneObject& object) {
        return PointOn(object, {0.5f, 0.5f});
    }
    // A point where a press reaches `target` as a click.
    Platform::Vector2 ClickPoint(const Platform::SceneObject& target) const {
        return Require(Screen().FindClickPoint(target), "a click point on '" + target.Path() + "'");
    }
    Platform::Vector2 DropPointOn(const Ui::ItemCellView& cell) const {
        return Require(
            Screen().FindPoint(cell.GetSceneObject(),
                               [&cell](Platform::SceneObject& hit) { return FirstCatcherOf(hit) == &cell; }),
            "a drop point on '" + cell.GetSceneObject().Path() + "'");
    }
    // The table's open surface just below `cell`, where no cell catches the drop.
    Platform::Vector2 TableSurfaceBelow(const Ui::ItemCellView& cell) const {
        const Platform::Rect rect = *Autoplay::ScreenReader::ScreenRect(cell.GetSceneObject());
        const Platform::Vector2 point = rect.Center() - Platform::Vector2(0.0f, rect.height * 0.6f);
        Platform::SceneObject* hit = Screen().ObjectAt(point);
        EXPECT_TRUE(hit != nullptr && FirstCatcherOf(*hit) == Screen().Find<Ui::CookingTableCatchArea>())
            << "the point below '" << cell.GetSceneObject().Path() << "' is not the table's open surface";
        return point;
    }

    static const Ui::IItemCellDragCatcher* FirstCatcherOf(const Platform::SceneObject& hit) {
        for (const Platform::SceneObject* object = &hit; object != nullptr; object = object->Parent()) {
            if (const auto* catcher = object->GetComponent<Ui::IItemCellDragCatcher>()) {
                return catcher;
            }
        }
        return nullptr;
    }

    // --- What the field holds ----------------------------------------------------------------------

    Ui::CookingTableView& TableView() const { return *Screen().Find<Ui::CookingTableView>(); }
    Ui::InventoryView& Inventory() const { return *Screen().Find<Ui::InventoryView>(); }
    Code::Ui::FreeCellView& FreeCell() const { return *Screen().Find<Code::Ui::FreeCellView>(true); }
    CookingSystem::CookingTable& Table() { return game.FromScene<CookingSystem::CookingTable>(); }

    // The inventory cell showing `id` (tools first); fails when none does.
    Ui::ItemCellView& InventoryCell(const std::string& id) const {
        for (Ui::ItemCellView* cell : AllInventoryCells()) {
            if (!cell->IsEmpty() && cell->Ingredient()->Id() == id) {
                return *cell;
            }
        }
        throw std::logic_error("no inventory cell shows '" + id + "'");
    }
    std::vector<Ui::ItemCellView*> AllInventoryCells() const {
        Ui::InventoryView& view = Inventory();
        std::vector<Ui::ItemCellView*> cells = view.ToolCells();
        for (std::size_t i = 0; i < view.IngredientCellCount(); ++i) {
            cells.push_back(&view.IngredientCellAt(i));
        }
        return cells;
    }

    E2eInstallation game;

private:
    static Platform::Vector2 Require(const std::optional<Platform::Vector2>& point, const std::string& what) {
        if (!point) {
            throw std::logic_error("nothing on the screen gives " + what);
        }
        return *point;
    }
    static int GestureFrames() { return DRAG_HOLD_FRAMES + DRAG_MOVE_FRAMES + 10; }
    static constexpr int SECOND_FINGER_ID = 1;

    std::optional<Autoplay::GestureDriver> _gestures;
    std::optional<Autoplay::GestureDriver> _secondFinger;
    Platform::FrameHook _hook;
};

}  // namespace Game::Testing
