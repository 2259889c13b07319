#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/level_route.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/item_cell_view.h"
#include "platform/core/frame_loop.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/scroll_rect.h"

namespace Game::Autoplay {

struct AutoplaySettings {
    // Frames a level may take, from its scene's arrival (the first level: from the bot's start) to the
    // next level's scene: about three minutes of game time.
    static constexpr std::int64_t DEFAULT_LEVEL_FRAME_BUDGET = 12000;
    // Playing from the hints alone watches a rewarded ad for most hints, each about 15 s of real time.
    static constexpr std::int64_t HINTS_ONLY_LEVEL_FRAME_BUDGET = 200000;

    int levels = 3;
    std::int64_t levelFrameBudget = DEFAULT_LEVEL_FRAME_BUDGET;
    // Frames the bot looks at a result on the table before taking it, so that its effect can be seen.
    int resultLookFrames = 0;
    // Cook the first recipe of each level whose result is not a goal twice in a row, so that the table
    // shows the greyed preview of a known result.
    bool repeatIntermediateCook = false;
    // When set, every gesture is described there, one line each, with its frame and target.
    std::ostream* trace = nullptr;
    // Play from the hints alone: the bot never reads the catalog; for every cook it presses the
    // header's hint button until the glows show a whole recipe (watching rewarded ads to their end
    // when no free hint is left), then cooks what glows.
    bool hintsOnly = false;
    // At the ending, choose the free kitchen instead of keeping on cooking from level 1.
    bool chooseFreeKitchen = false;
    // Tap the header's daily button once, as the first level begins, and play today's dish.
    bool playDailyDish = false;
};

// What the bot saw of one cooking it did.
struct CookReport {
    int levelNum = 0;
    // Empty for the trash combination.
    std::string recipeId;
    // The result shown after cooking.
    std::string result;
    // What the result cell previewed (greyed) before the cook button was pressed; empty when it showed
    // the unknown icon.
    std::string preview;
    // Whether the new-recipe window came up for this cooking and was acknowledged.
    bool newRecipeWindow = false;
};

// A bot that plays the game like a player (or, with hintsOnly, like a player who follows the hints): it looks
// at the screen (which objects are shown, where they are drawn, what the cells show) and acts only through
// finger gestures fed to the input service, taps and drags mixed. For each level it reads the level number
// from the header, plans from the catalog what to cook (one deliberate trash combination first, then a recipe
// plan for every goal), puts the items on the table, cooks, acknowledges every new-recipe window, takes each
// result, confirms the start and level-completed windows and closes full-screen ads once their countdown
// allows. A level counts as completed when the next level's fresh scene has arrived.
//
// The bot plays in the input phase of every frame from construction on; Run drives the frames itself,
// or the owner steps the game and reads Done.
class Autoplay {
public:
    // Hold of a drag from the inventory, beyond the game's hold time that turns a press in the
    // scrolling grid into an item drag.
    static constexpr int DRAG_HOLD_FRAMES = 20;
    static constexpr int DRAG_MOVE_FRAMES = 12;
    static constexpr int SCROLL_MOVE_FRAMES = 10;
    // Frames left to the game after each gesture before the bot looks again.
    static constexpr int SETTLE_FRAMES = 2;
    static constexpr int MAX_PLACE_ATTEMPTS = 6;
    static constexpr int MAX_SCROLL_ATTEMPTS = 8;
    static constexpr int MAX_TAKE_ATTEMPTS = 3;

    // Starts playing `game` from its next frame. Throws std::invalid_argument for fewer than one level,
    // a budget below one frame or a negative look at results.
    Autoplay(GameApplication& game, AutoplaySettings settings, std::ostream& progress);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;
    ~Autoplay();

    // Runs the game's frames until the bot is done (the game is then asked to quit) or the game stops on
    // its own. Returns whether every level was completed.
    bool Run();

    // Finished every level, or failed.
    bool Done() const { return _done; }
    bool Succeeded() const { return _done && _failure.empty(); }
    // Why the bot gave up, naming the level; empty while it plays or after success.
    const std::string& Failure() const { return _failure; }
    int LevelsCompleted() const { return _levelsCompleted; }
    // Frames the engine has run so far.
    std::int64_t Frames() const;

    // Catalog recipes cooked, in first-use order.
    const std::vector<std::string>& RecipesUsed() const { return _recipesUsed; }
    // Every trash combination cooked (ids, tool last), in order.
    const std::vector<std::vector<std::string>>& TrashCooked() const { return _trashCooked; }
    const std::vector<CookReport>& Cooks() const { return _cooks; }
    int AdsClosed() const { return _adsClosed; }
    int NewRecipesAcknowledged() const { return _newRecipesAcknowledged; }
    // Hint-button presses and rewarded ads watched to their end (playing from the hints).
    int HintPresses() const { return _hintPresses; }
    int RewardedAdsWatched() const { return _rewardedAdsWatched; }
    std::int64_t Taps() const { return _gestures.Taps(); }
    std::int64_t Drags() const { return _gestures.Drags(); }
    // Things that looked wrong in the game without stopping the bot, one line each.
    const std::vector<std::string>& Notes() const { return _notes; }

private:
    enum class CookStage { Filling, Cooking, ResultShown, Taking };

    void OnFrame();
    // Feeds the gesture under way its steps for this frame.
    void StepGesture();
    void Decide();
    bool HandleAd();
    void TapDailyButton();
    void DetectLevel();
    bool BeginLevel(Ui::InventoryView& inventory);
    void CompleteLevel();
    bool HandleWindows();
    void PlayTable();
    void Fill(Ui::CookingTableView& table, Ui::InventoryView& inventory);
    void Place(const std::string& id, bool isTool, Ui::CookingTableView& table, Ui::InventoryView& inventory);
    bool ScrollInto(Ui::ItemCellView& cell, const std::string& id);
    void WaitForResult(Ui::CookingTableView& table);
    void TakeResult(Ui::CookingTableView& table);
    void CheckTaken(Ui::CookingTableView& table, Ui::InventoryView& inventory);
    // Fills the table for cook `cookIndex` of the route, with nothing tried yet.
    void StartCook(std::size_t cookIndex);
    // Starts playing the level whose scene shows `inventory`, along `route`.
    void EnterLevel(Ui::InventoryView& inventory, LevelRoute route);
    // Playing from the hints: presses the hint button until the glows show a whole recipe, then
    // makes it the next cook.
    void AskHints(Ui::InventoryView& inventory);

    // A point on the table's open surface (away from its cells and buttons), anywhere or next to `cell`.
    std::optional<Platform::Vector2> TableSurfacePoint() const;
    std::optional<Platform::Vector2> TableSurfacePointNear(const Ui::ItemCellView& cell) const;
    std::optional<Platform::Vector2> DropPointOn(const Ui::ItemCellView& cell) const;
    void TapAt(const Platform::Vector2& point, const std::string& what);
    void DragBetween(const Platform::Vector2& from, const Platform::Vector2& to, int holdFrames,
                     int moveFrames, const std::string& what);
    void Trace(const std::string& line) const;
    void SetStage(CookStage stage);
    std::int64_t StageFrames() const;
    std::string Where() const;
    void Note(std::string note);
    void Fail(const std::string& reason);
    void Finish();

    GameApplication& _game;
    AutoplaySettings _settings;
    std::ostream& _progress;
    ScreenReader _screen;
    GestureDriver _gestures;
    Platform::FrameHook _hook;
    bool _quitWhenDone = false;
    bool _done = false;
    std::string _failure;

    // The level being played: its inventory view identifies its scene.
    Platform::ObjectRef<Ui::InventoryView> _levelInventory;
    std::optional<LevelRoute> _route;
    std::int64_t _levelStartFrame = 0;
    bool _levelConfirmed = false;
    bool _dailyDishTapped = false;
    int _levelsCompleted = 0;

    // The cooking under way.
    std::size_t _cookIndex = 0;
    CookStage _stage = CookStage::Filling;
    std::int64_t _stageStartFrame = 0;
    std::map<std::string, int> _placeAttempts;
    // Swipes in a row that brought the cell to reach no closer, and the closest it has been to the
    // middle of the grid's viewport.
    int _scrollAttempts = 0;
    float _closestScroll = std::numeric_limits<float>::max();
    int _takeAttempts = 0;
    std::string _preview;
    bool _expectNewRecipeWindow = false;
    bool _newRecipeWindowSeen = false;
    // Turns through tap, drag onto the table's open surface and drag onto a table cell.
    int _gestureTurn = 0;
    int _waitFrames = 0;
    // When the window now on the screen was first seen; -1 while none is.
    std::int64_t _windowShownFrame = -1;
    Platform::ObjectRef<Platform::ScrollRect> _settlingScroll;
    bool _adOnScreen = false;
    std::string _tracedTable;

    std::vector<std::string> _recipesUsed;
    std::vector<std::vector<std::string>> _trashCooked;
    std::vector<CookReport> _cooks;
    std::vector<std::string> _notes;
    int _adsClosed = 0;
    int _newRecipesAcknowledged = 0;

    // Playing from the hints: the glows seen when the hint button was last pressed, and when that was
    // (or when an ad was last on the screen since).
    std::size_t _glowsAtPress = 0;
    std::int64_t _hintPressFrame = -1;
    int _hintPresses = 0;
    int _rewardedAdsWatched = 0;
};

}  // namespace Game::Autoplay
