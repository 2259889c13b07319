/*
 * Plays the game through its screen, with taps and drags, from a hook in the input phase of the
 * frame loop. Each free frame Decide looks at the screen and lets the most urgent matter act: an
 * ad, a new level, a window, the daily button, a scrolling grid, and last the cooking table. A
 * level is a route of cooks, and each cook passes through filling the table, cooking, showing the
 * result and taking it. Gestures are not assumed to work: later frames read the screen again and
 * repeat or fail. Once _done is set, the hook does nothing more.
 */
#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "game/misc/player_profile.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/game_header.h"
#include "game/ui/item_cell_drag_catcher.h"
#include "game/ui/level_caption_view.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/quests_panel.h"
#include "game/ui/result_touch_catcher.h"
#include "game/ui/start_game_window.h"
#include "platform/services/ad_network/ad_overlay_presenter.h"
#include "platform/ui/button.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/text.h"

namespace Game::Autoplay {
namespace {

// A window that pops up is tapped only once its pop-up has surely finished.
constexpr std::int64_t BOT_WINDOW_POP_UP_FRAMES = 20;
// How long the cook button may stay off once everything lies on the table.
constexpr std::int64_t BOT_COOK_BUTTON_WAIT_FRAMES = 90;
// How long a cooking may take to show its result beyond the recipe's own time.
constexpr std::int64_t BOT_RESULT_WAIT_FRAMES = 240;
// How long a tapped result may take to leave the table.
constexpr std::int64_t BOT_TAKE_WAIT_FRAMES = 90;
// A scroll view counts as still once its speed is below this many units per second.
constexpr float BOT_SCROLL_REST_SPEED = 1.0f;
// Turns seconds into frame counts for the waiting limits, which therefore hold for a game running
// at this rate: 30 s become 1800 frames.
constexpr int BOT_FRAMES_PER_SECOND = 60;
// Playing from the hints, the bot knows no recipe's cooking time nor the delay before a new recipe is
// announced: it waits as long as the longest of them could take.
constexpr float BOT_HINTED_COOKING_SECONDS = 30.0f;
constexpr float BOT_HINTED_RECIPE_SHOW_SECONDS = 3.0f;
// Level captions are read up to this number.
constexpr int MAX_CAPTION_LEVEL = 100000;

// The first drop target up from an object under the pointer, as a drag's end finds it.
const Ui::IItemCellDragCatcher* BotFirstCatcherOf(const Platform::SceneObject& hit) {
    for (const Platform::SceneObject* object = &hit; object != nullptr; object = object->Parent()) {
        if (const auto* catcher = object->GetComponent<Ui::IItemCellDragCatcher>()) {
            return catcher;
        }
    }
    return nullptr;
}

// A missing cell and an empty one both give nullptr, so callers can pass cells unchecked. The
// pointer leads to the ingredient's own id; copy the id if it must outlast what the cell shows.
const std::string* BotIdOf(const Ui::ItemCellView* cell) {
    if (cell == nullptr || cell->Ingredient() == nullptr) {
        return nullptr;
    }
    return &cell->Ingredient()->Id();
}

bool BotShows(const Ui::ItemCellView* cell, const std::string& id) {
    const std::string* shown = BotIdOf(cell);
    return shown != nullptr && *shown == id;
}

// The inventory cell (tool row or grid) that shows the item, or nullptr.
Ui::ItemCellView* BotInventoryCellOf(const Ui::InventoryView& inventory, const std::string& id, bool isTool) {
    if (isTool) {
        for (Ui::ItemCellView* cell : inventory.ToolCells()) {
            if (BotShows(cell, id)) {
                return cell;
            }
        }
        return nullptr;
    }
    for (std::size_t i = 0; i < inventory.IngredientCellCount(); ++i) {
        Ui::ItemCellView& cell = inventory.IngredientCellAt(i);
        if (BotShows(&cell, id)) {
            return &cell;
        }
    }
    return nullptr;
}

// Every item the inventory shows, tools first.
std::vector<std::string> BotShownInventory(const Ui::InventoryView& inventory) {
    std::vector<std::string> ids;
    for (const Ui::ItemCellView* cell : inventory.ToolCells()) {
        if (const std::string* id = BotIdOf(cell)) {
            ids.push_back(*id);
        }
    }
    for (std::size_t i = 0; i < inventory.IngredientCellCount(); ++i) {
        if (const std::string* id = BotIdOf(&inventory.IngredientCellAt(i))) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::string BotJoinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : ", ") + id;
    }
    return text.empty() ? "nothing" : text;
}

// Trash has no recipe id, so it is named by its ingredients followed by its tool: ingredients a
// and b with tool c give "trash combination a, b, c".
std::string BotCookName(const PlannedCook& cook) {
    if (!cook.IsTrash()) {
        return "recipe " + cook.recipeId;
    }
    std::vector<std::string> ids = cook.ingredients;
    ids.push_back(cook.tool);
    return "trash combination " + BotJoinIds(ids);
}

// The goals whose line on the quest panel shows its completion mark, in goal order.
std::vector<std::string> BotReachedGoals(const ScreenReader& screen, const std::vector<std::string>& goals) {
    std::vector<std::string> reached;
    const auto* panel = screen.Find<Ui::QuestsPanel>();
    if (panel == nullptr) {
        return reached;
    }
    for (const std::string& goal : goals) {
        const Ui::QuestPanelLine* line = panel->FindLine(goal);
        if (line != nullptr && ScreenReader::IsShown(line->CompletedFlag())) {
            reached.push_back(goal);
        }
    }
    return reached;
}

// Takes copies because it sorts them. Order does not matter but repeats do: {a, b} equals {b, a}
// and differs from {a, a, b}.
bool BotSameItems(std::vector<std::string> left, std::vector<std::string> right) {
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

}  // namespace

Autoplay::Autoplay(GameApplication& game, AutoplaySettings settings, std::ostream& progress)
    : _game(game),
      _settings(settings),
      _progress(progress),
      _screen(game.Engine().Scenes(), game.Engine().Events()),
      _gestures(game.Engine().GetInput()) {
    if (_settings.levels < 1) {
        throw std::invalid_argument("Autoplay: the number of levels must be 1 or more");
    }
    if (_settings.levelFrameBudget < 1) {
        throw std::invalid_argument("Autoplay: the frame budget of a level must be 1 frame or more");
    }
    if (_settings.resultLookFrames < 0) {
        throw std::invalid_argument("Autoplay: the frames spent looking at a result must be 0 or more");
    }
    _levelStartFrame = Frames();
    // Registered last, after the settings have passed their checks, because the callback uses the
    // whole object through this.
    _hook = game.Engine().Loop().Add(Platform::FramePhase::Input, [this](float) { OnFrame(); });
}

Autoplay::~Autoplay() {
    // The hook's callback holds a plain this, so it is released before anything else is torn down.
    _hook.Reset();
    _gestures.Cancel();
}

std::int64_t Autoplay::Frames() const {
    return _game.Engine().GetClock().FrameCount();
}

// Stays inside the game's own loop until Finish asks the game to quit or the game ends by itself,
// which counts as a failure. _quitWhenDone is set here, so when the loop is driven from elsewhere,
// Finish leaves the game running.
bool Autoplay::Run() {
    _quitWhenDone = true;
    _game.Run(std::nullopt);
    if (!_done) {
        Fail("the game stopped before " + std::to_string(_settings.levels) + " levels were completed");
    }
    return Succeeded();
}

// A gesture under way comes before the budget check and the waiting, so a timeout cannot cut a
// touch in half. The remaining order matters too: the budget is tested before the wait, so waiting
// frames cannot hide an overrun.
void Autoplay::OnFrame() {
    if (_done) {
        return;
    }
    if (_gestures.Busy()) {
        StepGesture();
        return;
    }
    // Counted from construction or from the last EnterLevel, so loading the next scene is charged
    // to the level before it. The comparison is strict: with a budget of 1000, frame 1000 after
    // the start still passes and frame 1001 fails.
    if (Frames() - _levelStartFrame > _settings.levelFrameBudget) {
        const std::string level =
            _route ? "level " + std::to_string(_route->levelNum) : std::string("the first level");
        Fail(level + " was not completed within " + std::to_string(_settings.levelFrameBudget) + " frames (" +
             Where() + ")");
        return;
    }
    // Reached only when no gesture is running, so the settling frames set by a tap or drag begin
    // to count after the finger has finished.
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }
    Decide();
    // A gesture chosen in this frame also takes its first step in it, so the screen cannot change
    // between the look and the touch.
    if (_gestures.Busy()) {
        StepGesture();
    }
}

void Autoplay::StepGesture() {
    _gestures.Step();
    // The gesture's next step is due in the next frame, and nothing wakes a paced loop for it: each
    // still frame of a gesture would otherwise sleep up to 0.2 s, so that a swipe resting before its
    // lift stops the inventory grid dead instead of letting it glide on, as it does on a phone.
    if (_gestures.Busy()) {
        _game.Engine().Loop().StayAwake();
    }
}

// The first step that has something to do takes the frame. DetectLevel must run before
// HandleWindows and PlayTable, which use _route without testing it. After the level-completed
// window was confirmed the table is left alone until another inventory appears.
void Autoplay::Decide() {
    if (HandleAd()) {
        return;
    }
    DetectLevel();
    if (_done || !_route) {
        return;
    }
    if (HandleWindows() || _levelConfirmed) {
        return;
    }
    if (_settings.playDailyDish && !_dailyDishTapped) {
        TapDailyButton();
        return;
    }
    // Cells still move after a swipe, and a point found now would miss its target when the finger
    // arrives. The sign of the speed is the direction, hence the absolute value. At rest the
    // reference is cleared and play goes on in the same frame.
    if (Platform::ScrollRect* scroll = _settlingScroll.Get()) {
        if (std::abs(scroll->Velocity()) > BOT_SCROLL_REST_SPEED) {
            return;
        }
        _settlingScroll = nullptr;
    }
    PlayTable();
}

void Autoplay::TapDailyButton() {
    const auto* header = _screen.Find<Ui::GameHeader>();
    const Platform::Button* button = header != nullptr ? header->DailyButton() : nullptr;
    const std::optional<Platform::Vector2> point =
        button != nullptr ? _screen.FindClickPoint(button->GetSceneObject()) : std::nullopt;
    if (!point) {
        Fail("the header shows no daily button to tap");
        return;
    }
    TapAt(*point, "the header's daily button");
    // Set after the tap and not cleared again here, so the button is tapped once per run, however
    // many levels follow.
    _dailyDishTapped = true;
    // The dish comes in a scene of its own: the level begun here is not played.
    _route.reset();
    // With the route gone as well, the next inventory begins a level without the abandoned one
    // being counted as completed or noted as unconfirmed.
    _levelInventory = nullptr;
}

// Returns true as long as a full-screen ad is up, even when nothing can be tapped yet, so that no
// step behind the ad is tried.
bool Autoplay::HandleAd() {
    auto* ads = _screen.Find<Platform::AdOverlayPresenter>();
    if (ads == nullptr || !ads->IsFullScreenShown()) {
        _adOnScreen = false;
        return false;
    }
    _adOnScreen = true;
    // -1 means that no press is recorded. A recorded one is moved to the current frame while the
    // ad is up, so frames counted from it start when the ad has gone and its length does not
    // matter.
    if (_hintPressFrame >= 0) {
        _hintPressFrame = Frames();
    }
    // A rewarded ad can be closed at once, but its reward comes only at the end of its countdown.
    const Platform::Text* countdown = ads->CountdownText();
    if (countdown != nullptr && countdown->GetText().starts_with("Reward in")) {
        return true;
    }
    // An ad without this exact text is closed all the same, but does not count as watched for a
    // reward.
    const bool rewarded = countdown != nullptr && countdown->GetText() == "Reward earned";
    Platform::Button* close = ads->CloseButton();
    if (close != nullptr && close->IsInteractable()) {
        if (std::optional<Platform::Vector2> point = _screen.FindClickPoint(close->GetSceneObject())) {
            TapAt(*point, "the ad's close button");
            ++_adsClosed;
            _rewardedAdsWatched += rewarded ? 1 : 0;
        }
    }
    return true;
}

// A new level is recognized by a different InventoryView object, not by its caption. The old route
// is closed before BeginLevel is tried, so when the new inventory is still empty and the attempt
// is repeated in later frames, the old level is not counted twice.
void Autoplay::DetectLevel() {
    auto* inventory = _screen.Find<Ui::InventoryView>();
    if (inventory == nullptr || inventory == _levelInventory.Get()) {
        return;
    }
    if (_route) {
        if (!_levelConfirmed) {
            Note("level " + std::to_string(_route->levelNum) +
                 ": a new level's scene came without the level-completed window being confirmed");
            _route.reset();
        } else {
            CompleteLevel();
            if (_done) {
                return;
            }
        }
    }
    BeginLevel(*inventory);
}

// False has two meanings: the screen is not ready and the caller may try again, or Fail was called
// and _done is set. In both cases _route and _levelInventory stay as they were, because EnterLevel
// is the last step.
bool Autoplay::BeginLevel(Ui::InventoryView& inventory) {
    // The scene's first update fills the cells; until then there is nothing to read.
    const std::vector<std::string> shown = BotShownInventory(inventory);
    if (shown.empty()) {
        return false;
    }
    const auto* caption = _screen.Find<Ui::LevelCaptionView>();
    const Platform::Text* label = caption != nullptr ? caption->Label() : nullptr;
    if (label == nullptr) {
        Fail("the level's scene shows no level caption, so the bot cannot tell which level it is");
        return false;
    }
    if (_settings.hintsOnly) {
        // The number is found by formatting candidates until one equals the caption, so the
        // caption's wording need not be parsed.
        for (int n = 1; n <= MAX_CAPTION_LEVEL; ++n) {
            if (Ui::LevelCaptionView::Format(n) == label->GetText()) {
                // The route starts without cooks, so PlayTable finds the index 0 already past the
                // end and asks the hints for the first one.
                LevelRoute hinted;
                hinted.levelNum = n;
                EnterLevel(inventory, std::move(hinted));
                return true;
            }
        }
        Fail("the level caption \"" + label->GetText() + "\" names no level");
        return false;
    }
    Settings::GameContent& content = _game.Content();
    int levelNum = 0;
    for (int n = 1; n <= content.levels.LevelsCount() && levelNum == 0; ++n) {
        if (Ui::LevelCaptionView::Format(n) == label->GetText()) {
            levelNum = n;
        }
    }
    // The daily dish and the free kitchen are no level of the catalog: the bot reads what they hold
    // from the profile, as a player reads the goals and the inventory.
    const Misc::PlayerProfile& profile = _game.SceneScope()->Container().Resolve<Misc::PlayerProfile>();
    const bool special = profile.Mode() != Misc::PlayMode::Levels;
    if (levelNum == 0 && !special) {
        Fail("the level caption \"" + label->GetText() + "\" names no level of the catalog");
        return false;
    }
    // In a special mode the profile's level wins even if the caption happens to match a catalog
    // number; the number then comes from the profile as well. Otherwise levelNum is at least 1
    // here, as 0 has been rejected above.
    const Settings::LevelSettings& level =
        special ? *profile.CurrentLevel() : *content.levels.GetLevel(levelNum);
    if (special) {
        levelNum = profile.CurrentLevelNum();
    }
    // Only missing start items are an error. An id unknown to the ingredient catalog is not asked
    // for, and surplus items are left to the check for a resumed level.
    for (const std::string& id : level.StartIngredientIds()) {
        if (content.ingredients.GetIngredient(id) != nullptr &&
            std::find(shown.begin(), shown.end(), id) == shown.end()) {
            Fail("level " + std::to_string(levelNum) + ": the inventory shows " + BotJoinIds(shown) +
                 ", but the level starts with " + BotJoinIds(level.StartIngredientIds()));
            return false;
        }
    }
    // A resumed level shows what an earlier run earned: more items, and goals ticked off on the panel.
    const std::vector<std::string> reached = BotReachedGoals(_screen, level.QuestResultIngredients());
    // Either sign is enough. With start items a and b, a shown inventory of a, b and c means
    // resumed even without a goal ticked off, and so does a ticked goal with just a and b on show.
    const bool resumed = !reached.empty() || !BotSameItems(shown, level.StartIngredientIds());
    if (resumed) {
        Trace("level " + std::to_string(levelNum) + " resumed with goals reached: " + BotJoinIds(reached) +
              "; inventory: " + BotJoinIds(shown));
    }
    LevelRoute route = resumed ? PlanLevelRoute(content, level, levelNum, shown, reached)
                               : PlanLevelRoute(content, level, levelNum);
    if (_settings.repeatIntermediateCook) {
        RepeatFirstIntermediateCook(route, level.QuestResultIngredients());
    }
    // Checked before EnterLevel, so a level that cannot be finished ends the run before its first
    // gesture.
    if (!route.unreachableGoals.empty()) {
        Fail("level " + std::to_string(levelNum) + ": no recipe plan reaches " +
             BotJoinIds(route.unreachableGoals) + " from the inventory");
        return false;
    }
    if (route.withoutTrash) {
        Note("level " + std::to_string(levelNum) +
             ": every tool-and-ingredients set of the start items is a recipe; no trash cooked");
    }
    EnterLevel(inventory, std::move(route));
    return true;
}

// The one place where a level's state is set up, for planned and hinted play alike. It restarts
// the frame budget and the turn of gestures, and the two -1 values stand for no window seen and no
// hint pressed. A new field that belongs to one level must be reset here.
void Autoplay::EnterLevel(Ui::InventoryView& inventory, LevelRoute route) {
    _route = std::move(route);
    _levelInventory = &inventory;
    _levelStartFrame = Frames();
    _levelConfirmed = false;
    _gestureTurn = 0;
    _windowShownFrame = -1;
    _hintPressFrame = -1;
    StartCook(0);
}

// DetectLevel calls this when the next inventory is on the screen, not when the window is tapped.
// A run of 3 levels thus ends as the scene after the third one appears, which also shows that the
// game moved on.
void Autoplay::CompleteLevel() {
    ++_levelsCompleted;
    _progress << "level " << _route->levelNum << " complete" << std::endl;
    _route.reset();
    if (_levelsCompleted >= _settings.levels) {
        Finish();
    }
}

// True means that a window is up and the table must wait, whether or not a tap was made. A button
// that is missing, disabled or covered is looked at again in the next free frame; the level's
// frame budget bounds that wait.
bool Autoplay::HandleWindows() {
    // Only one window takes the player's attention at a time; the front-most kind comes first.
    Platform::SceneObject* shownWindow = nullptr;
    Platform::Button* button = nullptr;
    enum class WindowKind { None, LevelCompleted, NewRecipe, Start } kind = WindowKind::None;
    if (auto* completed = _screen.Find<Ui::LevelCompletedWindow>(true);
        completed != nullptr && ScreenReader::IsShown(&completed->GetSceneObject())) {
        shownWindow = &completed->GetSceneObject();
        button = completed->ContinueButton();
        // The free kitchen is chosen only at the ending and when its button is present and active.
        // Otherwise the continue button stays selected.
        if (_settings.chooseFreeKitchen && completed->ShowsEnding() &&
            completed->FreeKitchenButton() != nullptr &&
            completed->FreeKitchenButton()->GetSceneObject().IsActiveInHierarchy()) {
            button = completed->FreeKitchenButton();
        }
        kind = WindowKind::LevelCompleted;
    } else if (auto* recipe = _screen.Find<Ui::NewRecipeWindow>(true);
               recipe != nullptr && ScreenReader::IsShown(&recipe->GetSceneObject())) {
        shownWindow = &recipe->GetSceneObject();
        button = recipe->OkButton();
        kind = WindowKind::NewRecipe;
        // Traces a window once although it is seen in many frames. TakeResult reads this flag to
        // stop waiting for the window, and it is cleared when the cook button is pressed and when
        // the next cook starts.
        if (!_newRecipeWindowSeen) {
            _newRecipeWindowSeen = true;
            const std::string* shownResult = BotIdOf(recipe->ResultCell());
            Trace("the new-recipe window shows " +
                  (shownResult != nullptr ? *shownResult : std::string("nothing")) +
                  (_stage != CookStage::Filling && _cookIndex < _route->cooks.size()
                       ? " (recipe " + _route->cooks[_cookIndex].recipeId + ")"
                       : std::string()));
            if (_stage == CookStage::Filling) {
                Note("level " + std::to_string(_route->levelNum) +
                     ": a new-recipe window came up while no cooking was under way");
            }
        }
    } else if (auto* start = _screen.Find<Ui::StartGameWindow>(true);
               start != nullptr && ScreenReader::IsShown(&start->GetSceneObject())) {
        shownWindow = &start->GetSceneObject();
        button = start->ConfirmButton();
        kind = WindowKind::Start;
    }
    if (shownWindow == nullptr) {
        _windowShownFrame = -1;
        return false;
    }
    // The confirmed window may still be closing, and a second tap on it is avoided by leaving
    // windows alone until the next level.
    if (_levelConfirmed) {
        return true;
    }
    // The first sight of the window starts the count: seen at frame 100, it is tapped at frame 120
    // at the earliest. The tap sets the field back to -1, so a start or recipe window that stays
    // up is tapped again after another full wait.
    if (_windowShownFrame < 0) {
        _windowShownFrame = Frames();
    }
    if (Frames() - _windowShownFrame < BOT_WINDOW_POP_UP_FRAMES || button == nullptr ||
        !button->IsInteractable()) {
        return true;
    }
    const std::optional<Platform::Vector2> point = _screen.FindClickPoint(button->GetSceneObject());
    if (!point) {
        return true;
    }
    TapAt(*point, kind == WindowKind::LevelCompleted ? "the level-completed window's OK"
                  : kind == WindowKind::NewRecipe    ? "the new-recipe window's OK"
                                                     : "the start window's button");
    _windowShownFrame = -1;
    if (kind == WindowKind::LevelCompleted) {
        _levelConfirmed = true;
    } else if (kind == WindowKind::NewRecipe) {
        ++_newRecipesAcknowledged;
    }
    return true;
}

void Autoplay::PlayTable() {
    auto* table = _screen.Find<Ui::CookingTableView>();
    Ui::InventoryView* inventory = _levelInventory.Get();
    if (table == nullptr || inventory == nullptr) {
        return;
    }
    // Something is being dragged or flies between cells: let it land first.
    if (auto* freeCell = _screen.Find<Code::Ui::FreeCellView>(); freeCell != nullptr) {
        return;
    }
    // All known cooks are done. A planned route has nothing left but to wait for the
    // level-completed window, while hinted play needs its next cook.
    if (_cookIndex >= _route->cooks.size()) {
        if (_settings.hintsOnly) {
            AskHints(*inventory);
        }
        return;
    }
    switch (_stage) {
        case CookStage::Filling:
            Fill(*table, *inventory);
            break;
        case CookStage::Cooking:
            WaitForResult(*table);
            break;
        case CookStage::ResultShown:
            TakeResult(*table);
            break;
        case CookStage::Taking:
            CheckTaken(*table, *inventory);
            break;
    }
}

// Makes at most one gesture per call and then returns, so the next call judges the table afresh
// and a failed gesture is repeated. The order is fixed: send wrong ingredients home, then a wrong
// tool, place the tool, place the ingredients in the cook's order, and press the cook button.
void Autoplay::Fill(Ui::CookingTableView& table, Ui::InventoryView& inventory) {
    const PlannedCook& cook = _route->cooks[_cookIndex];
    const std::vector<Ui::ItemCellView*> cells = table.IngredientCells();
    Ui::ItemCellView* toolCell = table.ToolCell();
    // The line is written only when the picture changes, as this runs in many frames. Two cells
    // holding a and nothing, with tool c, read "a - | c".
    if (_settings.trace != nullptr) {
        std::string seen;
        for (const Ui::ItemCellView* cell : cells) {
            const std::string* id = BotIdOf(cell);
            seen += (id != nullptr ? *id : std::string("-")) + " ";
        }
        const std::string* tool = BotIdOf(toolCell);
        seen += "| " + (tool != nullptr ? *tool : std::string("-"));
        if (seen != _tracedTable) {
            _tracedTable = seen;
            Trace("the table shows " + seen);
        }
    }

    // Whatever this cooking does not need goes home with a tap.
    for (Ui::ItemCellView* cell : cells) {
        const std::string* id = BotIdOf(cell);
        if (id != nullptr &&
            std::find(cook.ingredients.begin(), cook.ingredients.end(), *id) == cook.ingredients.end()) {
            if (std::optional<Platform::Vector2> point = _screen.FindClickPoint(cell->GetSceneObject())) {
                TapAt(*point, "table item " + *id + ", to send it home");
                return;
            }
        }
    }
    if (const std::string* tool = BotIdOf(toolCell); tool != nullptr && *tool != cook.tool) {
        if (std::optional<Platform::Vector2> point = _screen.FindClickPoint(toolCell->GetSceneObject())) {
            TapAt(*point, "the table's tool " + *tool + ", to send it home");
            return;
        }
    }

    if (!BotShows(toolCell, cook.tool)) {
        Place(cook.tool, true, table, inventory);
        return;
    }
    for (const std::string& id : cook.ingredients) {
        const bool onTable = std::any_of(cells.begin(), cells.end(),
                                         [&id](const Ui::ItemCellView* cell) { return BotShows(cell, id); });
        if (!onTable) {
            Place(id, false, table, inventory);
            return;
        }
    }

    // Everything lies on the table: note what the result cell previews, then cook.
    const Ui::ItemCellView* result = table.ResultCell();
    // A ghostly item in the result cell is a preview, a solid one a result. The preview must be
    // read before the cook button is pressed, and it stays empty when the table shows none.
    _preview = result != nullptr && result->Ghostly() && result->Ingredient() != nullptr
                   ? result->Ingredient()->Id()
                   : std::string();
    Platform::Button* cookButton = table.CookButton();
    if (cookButton == nullptr || !cookButton->IsInteractable()) {
        if (StageFrames() > BOT_COOK_BUTTON_WAIT_FRAMES) {
            Fail("level " + std::to_string(_route->levelNum) + ": the cook button stays off with " +
                 BotCookName(cook) + " on the table");
        }
        return;
    }
    const std::optional<Platform::Vector2> point = _screen.FindClickPoint(cookButton->GetSceneObject());
    if (!point) {
        return;
    }
    // A wrong preview is just noted, since the cook can still go on; a wrong result fails the run
    // in WaitForResult. Nothing is compared when either name is empty.
    if (!_preview.empty() && !cook.result.empty() && _preview != cook.result) {
        Note("level " + std::to_string(_route->levelNum) + ": the table previewed " + _preview + " for " +
             BotCookName(cook) + ", which gives " + cook.result);
    }
    // A recipe without a preview is taken as not yet known to the player, so its announcement is
    // awaited in TakeResult. Trash is not announced.
    _expectNewRecipeWindow = !cook.IsTrash() && _preview.empty();
    _newRecipeWindowSeen = false;
    TapAt(*point, "the cook button for " + BotCookName(cook));
    SetStage(CookStage::Cooking);
}

// Brings one item toward the table with a single gesture, a scroll or a short wait. It does not
// check the outcome: Fill sees in a later frame whether the item lies there and calls again if
// not.
void Autoplay::Place(const std::string& id, bool isTool, Ui::CookingTableView& table,
                     Ui::InventoryView& inventory) {
    const std::string level = "level " + std::to_string(_route->levelNum);
    Ui::ItemCellView* source = BotInventoryCellOf(inventory, id, isTool);
    if (source == nullptr) {
        Fail(level + ": " + id + " is not in the inventory (it shows " +
             BotJoinIds(BotShownInventory(inventory)) + ")");
        return;
    }
    // Counted per item within one cook, as StartCook clears the map. The count rises before the
    // ghostly check below, so an item that stays marked without reaching the table also runs out
    // of attempts.
    if (++_placeAttempts[id] > MAX_PLACE_ATTEMPTS) {
        Fail(level + ": " + id + " did not reach the table after " + std::to_string(MAX_PLACE_ATTEMPTS) +
             " gestures");
        return;
    }
    if (source->Ghostly()) {
        // The inventory marks the item as lying on the table, which does not show it: give the game a
        // moment, then count it as a failed attempt.
        Trace(id + " looks as lying on the table in the inventory, but the table does not show it");
        // 60 / 4 gives 15 frames before the table is read again.
        _waitFrames = BOT_FRAMES_PER_SECOND / 4;
        return;
    }
    const std::optional<Platform::Vector2> from = _screen.FindClickPoint(source->GetSceneObject());
    if (!from) {
        // The attempt is given back because no placing gesture was made; scrolling has a limit of
        // its own. Only ingredient cells are scrolled, so a tool out of reach fails at once.
        --_placeAttempts[id];
        if (isTool || !ScrollInto(*source, id)) {
            Fail(level + ": the inventory cell of " + id + " cannot be reached by a finger");
        }
        return;
    }
    _scrollAttempts = 0;
    _closestScroll = std::numeric_limits<float>::max();

    std::optional<Platform::Vector2> to;
    // Takes turns among the ways a player can place an item: 0 is a tap, 1 a drop on the open
    // surface, 2 a drop on a cell. The turn also advances on a retry, so an item that failed one
    // way is next tried in another.
    const int turn = _gestureTurn++ % 3;
    Ui::ItemCellView* target = table.ToolCell();
    if (!isTool) {
        target = nullptr;
        for (Ui::ItemCellView* cell : table.IngredientCells()) {
            if (cell != nullptr && cell->IsEmpty()) {
                target = cell;
                break;
            }
        }
    }
    if (turn == 1) {
        // Dropped on the open surface, an ingredient goes to the nearest cell, so aim beside an empty one.
        to = target != nullptr && !isTool ? TableSurfacePointNear(*target) : TableSurfacePoint();
    } else if (turn == 2 && target != nullptr) {
        to = DropPointOn(*target);
    }
    if (to) {
        DragBetween(*from, *to, DRAG_HOLD_FRAMES, DRAG_MOVE_FRAMES,
                    id + (turn == 1 ? " to the table's open surface" : " onto a table cell"));
    } else {
        // Also the way out when a drag has no usable end point, for example when no ingredient
        // cell is empty on turn 2.
        TapAt(*from, id + " in the inventory");
    }
}

// True means that the call dealt with the matter, by a swipe or by failing the run. False means
// that scrolling cannot help, and Place then reports the cell as out of reach.
bool Autoplay::ScrollInto(Ui::ItemCellView& cell, const std::string& id) {
    auto* scroll = cell.GetSceneObject().GetComponentInParent<Platform::ScrollRect>();
    if (scroll == nullptr) {
        return false;
    }
    Platform::SceneObject& view = scroll->GetSceneObject();
    const std::optional<Platform::Rect> viewport = ScreenReader::ScreenRect(view);
    const std::optional<Platform::Rect> target = ScreenReader::ScreenRect(cell.GetSceneObject());
    if (!viewport || !target) {
        return false;
    }
    // The distance the cell must travel to the middle of the viewport, which is also the finger's
    // path, since the content follows it. With a viewport 1000 high centred at 500 and a cell at
    // 100, the rise is 400, cut to 300 below.
    float rise = viewport->Center().y - target->Center().y;
    // Only swipes that bring the cell no closer than it has been count against the bot: how far a
    // swipe carries depends on how long its frames took, so a long grid may take many.
    if (std::abs(rise) < _closestScroll - 1.0f) {
        _closestScroll = std::abs(rise);
        _scrollAttempts = 0;
    }
    if (++_scrollAttempts > MAX_SCROLL_ATTEMPTS) {
        Fail("level " + std::to_string(_route->levelNum) + ": scrolling the inventory did not bring " + id +
             " into reach");
        return true;
    }
    // The grid glides on after a quick swipe (about as far again), so one swipe asks for a third of the
    // viewport at most: the cell then stops inside it instead of shooting past.
    const float most = viewport->height * 0.3f;
    rise = std::clamp(rise, -most, most);
    // The cell is already in the middle and still has no point to touch, so something covers it
    // and another swipe would change nothing.
    if (std::abs(rise) < 1.0f) {
        return false;
    }
    // A quick swipe, started off the cells where possible, scrolls instead of dragging an item.
    std::optional<Platform::Vector2> start = _screen.FindPoint(view, [&view](Platform::SceneObject& hit) {
        return hit.GetComponent<Ui::ItemCellView>() == nullptr && (&hit == &view || hit.IsDescendantOf(view));
    });
    if (!start) {
        // With cells filling the whole view, a start on a cell is accepted; the hold of 0 frames
        // below keeps the gesture a swipe.
        start = _screen.FindPoint(
            view, [&view](Platform::SceneObject& hit) { return &hit == &view || hit.IsDescendantOf(view); });
    }
    if (!start) {
        return false;
    }
    DragBetween(*start, *start + Platform::Vector2{0.0f, rise}, 0, SCROLL_MOVE_FRAMES,
                "the inventory grid, to scroll " + id + " into reach");
    // Makes Decide wait until the grid rests before the cell is looked for again.
    _settlingScroll = scroll;
    return true;
}

void Autoplay::WaitForResult(Ui::CookingTableView& table) {
    const PlannedCook& cook = _route->cooks[_cookIndex];
    const Ui::ItemCellView* result = table.ResultCell();
    // The result cell serves the preview too, so a shown item counts as the outcome only when it
    // is not ghostly.
    if (result != nullptr && ScreenReader::IsShown(&result->GetSceneObject()) && !result->Ghostly() &&
        result->Ingredient() != nullptr) {
        // Hinted play cannot know the outcome beforehand and accepts what comes. Writing it into
        // the cook gives CheckTaken and the report a result and a recipe name to work with; cook
        // refers to the same element and sees the change.
        if (_settings.hintsOnly) {
            PlannedCook& hinted = _route->cooks[_cookIndex];
            hinted.result = result->Ingredient()->Id();
            hinted.recipeId = "hinted " + hinted.result;
        } else if (result->Ingredient()->Id() != cook.result) {
            Fail("level " + std::to_string(_route->levelNum) + ": cooking " + BotCookName(cook) + " gave " +
                 result->Ingredient()->Id() + " instead of " + cook.result);
            return;
        }
        SetStage(CookStage::ResultShown);
        return;
    }
    const Settings::IRecipe* recipe =
        _settings.hintsOnly ? nullptr : _game.Content().recipes.GetRecipe(cook.recipeId);
    const float cookingSeconds =
        recipe != nullptr ? recipe->CookingTime() : (_settings.hintsOnly ? BOT_HINTED_COOKING_SECONDS : 0.0f);
    // A recipe of 5 s gets 5 * 60 + 240 = 540 frames, hinted play 30 * 60 + 240 = 2040. A cook for
    // which no recipe is found, such as trash, has just the 240.
    const auto limit =
        static_cast<std::int64_t>(cookingSeconds * BOT_FRAMES_PER_SECOND) + BOT_RESULT_WAIT_FRAMES;
    if (StageFrames() > limit) {
        Fail("level " + std::to_string(_route->levelNum) + ": the result of " + BotCookName(cook) +
             " did not show within " + std::to_string(limit) + " frames of pressing the cook button");
    }
}

void Autoplay::TakeResult(Ui::CookingTableView& table) {
    const PlannedCook& cook = _route->cooks[_cookIndex];
    if (StageFrames() < _settings.resultLookFrames) {
        return;
    }
    // The result is left alone while an announcement is due, so the window does not come up in the
    // middle of taking it. HandleWindows sets the seen flag when the window appears.
    if (_expectNewRecipeWindow && !_newRecipeWindowSeen) {
        const float delay = _settings.hintsOnly ? BOT_HINTED_RECIPE_SHOW_SECONDS
                                                : _game.Content().gameSettings.DelayBeforeRecipeShow();
        // The announcement's delay and its pop-up, plus one second to spare: if the first two add
        // up to 1.5 s, the limit is 90 + 60 = 150 frames. A missing window is a note, not a
        // failure.
        const auto patience = static_cast<std::int64_t>(
            (delay + Ui::NewRecipeWindow::APPEAR_DURATION) * BOT_FRAMES_PER_SECOND + BOT_FRAMES_PER_SECOND);
        if (StageFrames() <= patience) {
            return;
        }
        Note("level " + std::to_string(_route->levelNum) + ": no new-recipe window came up for " +
             BotCookName(cook));
        // Cleared so that the note is made once while the result still waits to be tapped.
        _expectNewRecipeWindow = false;
    }
    Ui::ItemCellView* result = table.ResultCell();
    auto* area = _screen.Find<Ui::ResultTouchCatcher>();
    // Taps on the result cell and taps anywhere on the field take turns.
    const bool preferAnywhere = (_takeAttempts + static_cast<int>(_cookIndex)) % 2 == 1;
    std::optional<Platform::Vector2> point;
    bool anywhere = false;
    if (preferAnywhere && area != nullptr) {
        point = _screen.FindClickPoint(area->GetSceneObject());
        anywhere = point.has_value();
    }
    if (!point && result != nullptr) {
        point = _screen.FindClickPoint(result->GetSceneObject());
    }
    if (!point && area != nullptr) {
        point = _screen.FindClickPoint(area->GetSceneObject());
        anywhere = point.has_value();
    }
    if (!point) {
        if (StageFrames() > BOT_TAKE_WAIT_FRAMES) {
            Fail("level " + std::to_string(_route->levelNum) +
                 ": nothing on the screen takes the result of " + BotCookName(cook));
        }
        return;
    }
    TapAt(*point, "the result " + cook.result + (anywhere ? " (on the field's result touch area)" : ""));
    SetStage(CookStage::Taking);
}

// Waits for two signs before it trusts the inventory: the result cell is empty or gone, and the
// inventory accepts input again. Then it records the cook and moves on.
void Autoplay::CheckTaken(Ui::CookingTableView& table, Ui::InventoryView& inventory) {
    const PlannedCook& cook = _route->cooks[_cookIndex];
    const Ui::ItemCellView* result = table.ResultCell();
    const bool taken = result == nullptr || result->IsEmpty();
    if (!taken || !inventory.Interactable()) {
        if (StageFrames() > BOT_TAKE_WAIT_FRAMES) {
            // Going back to ResultShown makes TakeResult tap again, and the raised count makes it
            // prefer the other target.
            if (++_takeAttempts > MAX_TAKE_ATTEMPTS) {
                Fail("level " + std::to_string(_route->levelNum) + ": the result of " + BotCookName(cook) +
                     " stays on the table after " + std::to_string(MAX_TAKE_ATTEMPTS) + " taps");
                return;
            }
            SetStage(CookStage::ResultShown);
        }
        return;
    }
    // The grid and the tool row are both searched, since a cook may yield a tool. Trash is exempt,
    // as its result need not be kept.
    const bool arrived = BotInventoryCellOf(inventory, cook.result, false) != nullptr ||
                         BotInventoryCellOf(inventory, cook.result, true) != nullptr;
    if (!cook.IsTrash() && !arrived) {
        Fail("level " + std::to_string(_route->levelNum) + ": " + cook.result +
             " did not arrive in the inventory after it was taken");
        return;
    }
    CookReport report;
    report.levelNum = _route->levelNum;
    report.recipeId = cook.recipeId;
    report.result = cook.result;
    report.preview = _preview;
    report.newRecipeWindow = _newRecipeWindowSeen;
    _cooks.push_back(std::move(report));
    if (cook.IsTrash()) {
        // The tool is stored after the ingredients, so the last id of an entry is the tool. Trash
        // is recorded on each cook, whereas a recipe is listed once however often it is used.
        std::vector<std::string> ids = cook.ingredients;
        ids.push_back(cook.tool);
        _trashCooked.push_back(std::move(ids));
    } else if (std::find(_recipesUsed.begin(), _recipesUsed.end(), cook.recipeId) == _recipesUsed.end()) {
        _recipesUsed.push_back(cook.recipeId);
    }
    StartCook(_cookIndex + 1);
}

// Clears what belongs to a single cook. The index may be one past the last cook, which is how
// PlayTable learns that the route is finished, so code that reads the current cook must check it
// first.
void Autoplay::StartCook(std::size_t cookIndex) {
    _cookIndex = cookIndex;
    _placeAttempts.clear();
    _scrollAttempts = 0;
    _closestScroll = std::numeric_limits<float>::max();
    _takeAttempts = 0;
    _preview.clear();
    _expectNewRecipeWindow = false;
    _newRecipeWindowSeen = false;
    SetStage(CookStage::Filling);
}

std::optional<Platform::Vector2> Autoplay::TableSurfacePoint() const {
    auto* area = _screen.Find<Ui::CookingTableCatchArea>();
    if (area == nullptr) {
        return std::nullopt;
    }
    const Ui::IItemCellDragCatcher* catcher = area;
    return _screen.FindPoint(area->GetSceneObject(), [catcher](Platform::SceneObject& hit) {
        // The drop must reach the surface itself, so a point over a cell is refused because the
        // cell would catch it first. Points whose object or parents handle clicks are refused as
        // well.
        return BotFirstCatcherOf(hit) == catcher &&
               Platform::ExecuteEvents::GetEventHandler<Platform::IPointerClickHandler>(&hit) == nullptr;
    });
}

std::optional<Platform::Vector2> Autoplay::TableSurfacePointNear(const Ui::ItemCellView& cell) const {
    auto* area = _screen.Find<Ui::CookingTableCatchArea>();
    const std::optional<Platform::Rect> rect = ScreenReader::ScreenRect(cell.GetSceneObject());
    if (area == nullptr || !rect) {
        return TableSurfacePoint();
    }
    const Ui::IItemCellDragCatcher* catcher = area;
    // Just past the cell's border: below, above, then to either side.
    constexpr std::array<Platform::Vector2, 6> offsets{
        {{0.0f, -0.75f}, {0.0f, 0.6f}, {0.6f, 0.0f}, {-0.6f, 0.0f}, {0.0f, -0.9f}, {0.0f, 0.75f}}};
    for (const Platform::Vector2& offset : offsets) {
        const Platform::Vector2 point = rect->Center() + offset * rect->Size();
        Platform::SceneObject* hit = _screen.ObjectAt(point);
        if (hit != nullptr && BotFirstCatcherOf(*hit) == catcher &&
            Platform::ExecuteEvents::GetEventHandler<Platform::IPointerClickHandler>(hit) == nullptr) {
            return point;
        }
    }
    // With all six places covered or off the surface, any open point will do; the item may then
    // land in another cell.
    return TableSurfacePoint();
}

// Accepts a point only if this very cell would catch the drop, not something lying over it or a
// parent behind it.
std::optional<Platform::Vector2> Autoplay::DropPointOn(const Ui::ItemCellView& cell) const {
    const Ui::IItemCellDragCatcher* catcher = &cell;
    return _screen.FindPoint(cell.GetSceneObject(), [catcher](Platform::SceneObject& hit) {
        return BotFirstCatcherOf(hit) == catcher;
    });
}

// Only begins the tap; OnFrame carries it out step by step. The caller should therefore return
// soon afterwards, because a second gesture in the same decision would meet one already under way.
void Autoplay::TapAt(const Platform::Vector2& point, const std::string& what) {
    Trace("tap (" + std::to_string(static_cast<int>(point.x)) + ", " +
          std::to_string(static_cast<int>(point.y)) + ") on " + what);
    _gestures.Tap(point);
    _waitFrames = SETTLE_FRAMES;
}

void Autoplay::DragBetween(const Platform::Vector2& from, const Platform::Vector2& to, int holdFrames,
                           int moveFrames, const std::string& what) {
    Trace("drag (" + std::to_string(static_cast<int>(from.x)) + ", " +
          std::to_string(static_cast<int>(from.y)) + ") to (" + std::to_string(static_cast<int>(to.x)) +
          ", " + std::to_string(static_cast<int>(to.y)) + "): " + what);
    _gestures.Drag(from, to, holdFrames, moveFrames);
    _waitFrames = SETTLE_FRAMES;
}

void Autoplay::Trace(const std::string& line) const {
    if (_settings.trace != nullptr) {
        *_settings.trace << "frame " << Frames() << ": " << line << "\n";
    }
}

// Also restarts the count of frames, so the limits measured by StageFrames run from the latest
// change of stage.
void Autoplay::SetStage(CookStage stage) {
    _stage = stage;
    _stageStartFrame = Frames();
}

std::int64_t Autoplay::StageFrames() const {
    return Frames() - _stageStartFrame;
}

// Describes what the run was waiting for when the budget ran out. The tests go from the outside
// in, and the cook is read only after the route and the index have been checked.
std::string Autoplay::Where() const {
    if (_adOnScreen) {
        return "an ad was on the screen";
    }
    if (!_route) {
        return "waiting for the level's scene";
    }
    if (_levelConfirmed) {
        return "waiting for the next level's scene";
    }
    if (_cookIndex >= _route->cooks.size()) {
        return _settings.hintsOnly ? "asking the hints for the next cook"
                                   : "every cooking was done; waiting for the level-completed window";
    }
    const std::string cook = BotCookName(_route->cooks[_cookIndex]);
    switch (_stage) {
        case CookStage::Filling:
            return "putting the items of " + cook + " on the table";
        case CookStage::Cooking:
            return "cooking " + cook;
        case CookStage::ResultShown:
            return "taking the result of " + cook;
        case CookStage::Taking:
            return "waiting for the result of " + cook + " to leave the table";
    }
    return {};
}

// Records something odd that does not stop the run, in contrast to Fail.
void Autoplay::Note(std::string note) {
    _notes.push_back(std::move(note));
}

// Keeps the first reason: once the run is over, later calls are ignored, even after a success. It
// does not throw, so the caller must return by itself or it would go on playing.
void Autoplay::Fail(const std::string& reason) {
    if (_done) {
        return;
    }
    _failure = reason;
    Finish();
}

// The common end of success and failure; what tells them apart is the reason stored by Fail. _done
// is set first, so the hook is already inactive when the game is asked to quit.
void Autoplay::Finish() {
    _done = true;
    _gestures.Cancel();
    if (_quitWhenDone) {
        _game.Quit();
    }
}

}  // namespace Game::Autoplay
