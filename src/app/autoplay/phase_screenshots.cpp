/*
 * Looks at the screen after each drawn frame, decides which phases of play it shows, and saves a
 * picture of each phase the first time it is seen. PhasesShown does the deciding, and OnFrameDrawn
 * saves those still waiting. The optional times remember when something came up, so that a picture
 * waits until its animation has got far enough. Windows are judged first, and while one is up the
 * phases of the cooking table are held back. Problems reads the outcomes afterwards.
 */
#include "app/autoplay/phase_screenshots.h"

#include "game/ui/level_caption_view.h"

#include <utility>

#include "game/ui/cooking_table_view.h"
#include "game/ui/first_level_lesson.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/start_game_window.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Game::Autoplay {
namespace {

// The start window does not pop up; its first frames may still be loading pictures.
constexpr double START_WINDOW_SETTLE_SECONDS = 0.25;
// Past the level-completed window's pop-up.
constexpr double COMPLETED_WINDOW_SETTLE_SECONDS = Ui::LevelCompletedWindow::APPEAR_DURATION + 0.05;
// By then the success sparkle has thrown out both of its bursts and the trash puff has swollen.
constexpr double RESULT_EFFECT_SECONDS = 0.25;
// The progress bar counts as part-way between these fractions.
// The lesson's hand has gone a good part of its way; a drag has carried its item a little.
constexpr double LESSON_SETTLE_SECONDS = 0.35;
constexpr double DRAG_GLOW_SECONDS = 0.12;
// Both ends are included, and the picture is taken on the first drawn frame whose fill lies
// between them.
constexpr float COOKING_SHOT_MIN_PROGRESS = 0.3f;
constexpr float COOKING_SHOT_MAX_PROGRESS = 0.75f;

// Accepts null, so callers can pass a cell the table may not have. A visible but empty cell does
// not count.
bool ShowsItem(const Ui::ItemCellView* cell) {
    return cell != nullptr && ScreenReader::IsShown(&cell->GetSceneObject()) && !cell->IsEmpty();
}

}  // namespace

PhaseScreenshots::PhaseScreenshots(GameApplication& game, std::filesystem::path folder)
    : _game(game), _folder(std::move(folder)), _screen(game.Engine().Scenes(), game.Engine().Events()) {
    // Comes before the hook is added, so a folder that cannot be created throws while nothing is
    // watching the loop yet.
    std::filesystem::create_directories(_folder);
    // Added after the engine's own drawing, so it runs once the frame is presented and kept.
    _hook = game.Engine().Loop().Add(Platform::FramePhase::Render, [this](float) { OnFrameDrawn(); });
}

std::vector<std::string> PhaseScreenshots::Problems() const {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < SHOTS.size(); ++i) {
        const std::string shot =
            "no screenshot of the " + std::string(SHOTS[i].name) + " (" + std::string(SHOTS[i].file) + "): ";
        // The two optional shots and those from FIRST_SPECIAL_LEVEL_SHOT on may be missing without
        // a word, but a failed write is reported for any shot.
        if (_states[i] == ShotState::Waiting && i != OPTIONAL_SHOT && i != OPTIONAL_LESSON_SHOT &&
            i < FIRST_SPECIAL_LEVEL_SHOT) {
            problems.push_back(shot + "the phase did not show while the bot played");
        } else if (_states[i] == ShotState::Failed) {
            problems.push_back(shot + "it could not be written to " + _folder.string());
        }
    }
    return problems;
}

void PhaseScreenshots::OnFrameDrawn() {
    // One frame can show several phases; each then gets its own file of the same picture. The
    // phases are worked out every frame, even with nothing left to save, because the timers are
    // updated there.
    for (Phase phase : PhasesShown()) {
        if (_states[phase] == ShotState::Waiting) {
            Save(phase);
        }
    }
}

bool PhaseScreenshots::HeldFor(bool shown, std::optional<double>& since, double seconds) const {
    if (!shown) {
        since.reset();
        return false;
    }
    const double now = _game.Engine().GetClock().Time();
    if (!since) {
        since = now;
    }
    return now - *since >= seconds;
}

std::vector<PhaseScreenshots::Phase> PhaseScreenshots::PhasesShown() {
    std::vector<Phase> shown;
    const auto* start = _screen.Find<Ui::StartGameWindow>(true);
    const auto* recipe = _screen.Find<Ui::NewRecipeWindow>(true);
    const auto* completed = _screen.Find<Ui::LevelCompletedWindow>(true);
    const bool startSettled =
        start != nullptr && WindowSettled(&start->GetSceneObject(), start->ConfirmButton(), _startShownSince,
                                          START_WINDOW_SETTLE_SECONDS);
    // The new-recipe window's button comes on when its pop-up ends.
    const bool recipeSettled = recipe != nullptr && WindowSettled(&recipe->GetSceneObject(),
                                                                  recipe->OkButton(), _recipeShownSince, 0.0);
    const bool completedSettled =
        completed != nullptr && WindowSettled(&completed->GetSceneObject(), completed->ContinueButton(),
                                              _completedShownSince, COMPLETED_WINDOW_SETTLE_SECONDS);
    if (startSettled) {
        shown.push_back(StartWindow);
    }
    if (recipeSettled) {
        shown.push_back(NewRecipe);
    }
    if (completedSettled) {
        // The same window serves both phases, so one showing of it gives one or the other.
        shown.push_back(completed->ShowsEnding() ? Ending : LevelCompleted);
    }

    const auto* table = _screen.Find<Ui::CookingTableView>();
    const Ui::ItemCellView* result = table != nullptr ? table->ResultCell() : nullptr;
    // A ghostly item is only the preview of a result, so the timer for a cooked result must not
    // start on it.
    const bool showsResult = ShowsItem(result) && !result->Ghostly();
    // Kept up to date before the early return below, so time spent behind a window counts towards
    // the effect's wait.
    if (!showsResult) {
        _resultShownSince.reset();
    } else if (!_resultShownSince) {
        _resultShownSince = _game.Engine().GetClock().Time();
    }
    // These times are set on a window's first shown frame, not once it has settled, so its pop-up
    // already holds back the table's pictures.
    const bool windowShown = _startShownSince || _recipeShownSince || _completedShownSince;
    if (table == nullptr || windowShown) {
        return shown;
    }

    const auto* lesson = _screen.Find<Ui::FirstLevelLesson>();
    // The picture is meant for the dragging step alone, and only while the hand is visible.
    const bool lessonShown =
        lesson != nullptr && lesson->CurrentStep() == Ui::FirstLevelLesson::Step::DragIngredient &&
        lesson->Hand() != nullptr && ScreenReader::IsShown(&lesson->Hand()->GetSceneObject());
    if (HeldFor(lessonShown, _lessonShownSince, LESSON_SETTLE_SECONDS)) {
        shown.push_back(Lesson);
    }
    // A glow on any ingredient cell or on the tool cell is enough. Moving from one cell to another
    // without a dark frame between keeps the same timer running.
    bool glowing = false;
    for (const Platform::SceneObject* glow : table->IngredientCellGlows()) {
        glowing = glowing || ScreenReader::IsShown(glow);
    }
    glowing = glowing || ScreenReader::IsShown(table->ToolCellGlow());
    if (HeldFor(glowing, _glowShownSince, DRAG_GLOW_SECONDS)) {
        shown.push_back(DragGlow);
    }

    const Settings::IIngredient* trash = _game.Content().ingredients.Trash();
    bool hasIngredient = false;
    for (const Ui::ItemCellView* cell : table->IngredientCells()) {
        hasIngredient = hasIngredient || ShowsItem(cell);
    }
    // A trash preview does not count, and both a tool and an ingredient must lie on the table. The
    // trash item is recognised by comparing pointers with the catalog's own entry.
    if (ShowsItem(result) && result->Ghostly() && result->Ingredient() != trash && hasIngredient &&
        ShowsItem(table->ToolCell())) {
        shown.push_back(FillingWithPreview);
    }
    // The daily dish and the free kitchen, told by the header's caption, with an ingredient on the table.
    const auto* caption = _screen.Find<Ui::LevelCaptionView>();
    const std::string captionText =
        caption != nullptr && caption->Label() != nullptr ? caption->Label()->GetText() : std::string();
    // The two captions exclude each other, so a frame counts as one special level at most. Either
    // may come along with the other table phases.
    if (hasIngredient && captionText == Ui::LevelCaptionView::DAILY_DISH_CAPTION) {
        shown.push_back(DailyDish);
    } else if (hasIngredient && captionText == Ui::LevelCaptionView::FREE_KITCHEN_CAPTION) {
        shown.push_back(FreeKitchen);
    }

    const Platform::Image* progress = table->CookingProgressBar();
    if (progress != nullptr && ScreenReader::IsShown(&progress->GetSceneObject()) &&
        progress->FillAmount() >= COOKING_SHOT_MIN_PROGRESS &&
        progress->FillAmount() <= COOKING_SHOT_MAX_PROGRESS) {
        shown.push_back(Cooking);
    }

    const auto* effect = _screen.Find<Platform::ParticleSystem>();
    // `showsResult` goes first because it guarantees that _resultShownSince holds a time, which
    // the last test reads. The particle system must still be alive, so a result whose effect has
    // ended gives no picture.
    if (showsResult && effect != nullptr && effect->IsAlive() &&
        _game.Engine().GetClock().Time() - *_resultShownSince >= RESULT_EFFECT_SECONDS) {
        shown.push_back(result->Ingredient() == trash ? ResultTrash : ResultSuccess);
    }
    return shown;
}

// Like HeldFor, but the button must also be ready for input. A button that is not ready leaves the
// timer running, so with `seconds` at 0.0 the button alone decides.
bool PhaseScreenshots::WindowSettled(const Platform::SceneObject* window, const Platform::Button* button,
                                     std::optional<double>& shownSince, double seconds) const {
    if (!ScreenReader::IsShown(window)) {
        shownSince.reset();
        return false;
    }
    const double now = _game.Engine().GetClock().Time();
    if (!shownSince) {
        shownSince = now;
    }
    return now - *shownSince >= seconds && button != nullptr && button->IsInteractable();
}

void PhaseScreenshots::Save(Phase phase) {
    const std::filesystem::path path = _folder / SHOTS[phase].file;
    // Either outcome ends the waiting, so a failed write is not tried again on later frames.
    _states[phase] = _game.Engine().SaveScreenshot(path.string()) ? ShotState::Saved : ShotState::Failed;
}

}  // namespace Game::Autoplay
