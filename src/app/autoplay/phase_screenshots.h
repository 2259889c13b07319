#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "platform/core/frame_loop.h"

namespace Platform {
class Button;
}

namespace Game::Autoplay {

// A phase of play that a screenshot shows, with its file name.
struct PhaseShot {
    std::string_view name;
    std::string_view file;
};

// Watches the game as it is drawn and saves one screenshot of each phase of play, the first time the
// phase shows settled: the start window, the table with a tool and an ingredient of a known recipe and
// the result greyed, the progress bar part-way, a dish and the trash each with their effect under way, the
// new-recipe window and the level-completed window (or, after the last level, the ending) once they have
// popped up, the first level's lesson with its hand, and a dragged item with the table's cells that can
// take it aglow. It only reads the screen;
// whoever plays decides which phases come up. The engine must keep its last frame (keepLastFrame).
class PhaseScreenshots {
public:
    static constexpr std::array<PhaseShot, 12> SHOTS{
        {{"start window", "01_start_window.png"},
         {"filled table with a preview", "02_filling_with_preview.png"},
         {"cooking progress", "03_cooking.png"},
         {"result with the success effect", "04_result_success.png"},
         {"result with the trash effect", "05_result_trash.png"},
         {"new recipe window", "06_new_recipe.png"},
         {"level completed window", "07_level_completed.png"},
         {"ending window", "08_ending.png"},
         {"first level's lesson", "09_lesson.png"},
         {"drag with glowing drop targets", "10_drag_glow.png"},
         {"daily dish", "16_daily_dish.png"},
         {"free kitchen", "17_free_kitchen.png"}}};
    // The ending shows only when the bot plays across the last level, and the lesson only on a first
    // level never played before: their absence is no problem.
    static constexpr std::size_t OPTIONAL_SHOT = 7;
    static constexpr std::size_t OPTIONAL_LESSON_SHOT = 8;
    // From here on the phases show only when the bot plays the daily dish or the free kitchen.
    static constexpr std::size_t FIRST_SPECIAL_LEVEL_SHOT = 10;

    // Watches `game` from its next frame, writing into `folder` (created when missing). Throws
    // std::filesystem::filesystem_error when the folder cannot be created.
    PhaseScreenshots(GameApplication& game, std::filesystem::path folder);
    PhaseScreenshots(const PhaseScreenshots&) = delete;
    PhaseScreenshots& operator=(const PhaseScreenshots&) = delete;

    // One line for each phase without a screenshot, in file order, naming the phase, its file and why:
    // it did not show, or its picture could not be written (the renderer logged the reason).
    std::vector<std::string> Problems() const;
    const std::filesystem::path& Folder() const { return _folder; }

private:
    enum Phase {
        StartWindow,
        FillingWithPreview,
        Cooking,
        ResultSuccess,
        ResultTrash,
        NewRecipe,
        LevelCompleted,
        Ending,
        Lesson,
        DragGlow,
        DailyDish,
        FreeKitchen
    };

    void OnFrameDrawn();
    // Which phases the frame just drawn shows settled.
    std::vector<Phase> PhasesShown();
    // Whether the window is shown and has been for at least `seconds`, with its button ready.
    bool WindowSettled(const Platform::SceneObject* window, const Platform::Button* button,
                       std::optional<double>& shownSince, double seconds) const;
    void Save(Phase phase);

    GameApplication& _game;
    std::filesystem::path _folder;
    ScreenReader _screen;
    Platform::FrameHook _hook;
    enum class ShotState { Waiting, Saved, Failed };
    std::array<ShotState, SHOTS.size()> _states{};
    // Game time at which each window, and the result on the table, were first seen; empty while not shown.
    std::optional<double> _startShownSince;
    std::optional<double> _recipeShownSince;
    std::optional<double> _completedShownSince;
    std::optional<double> _resultShownSince;
    std::optional<double> _lessonShownSince;
    std::optional<double> _glowShownSince;
    // Whether `shown` has held for `seconds`, keeping in `since` the game time it began.
    bool HeldFor(bool shown, std::optional<double>& since, double seconds) const;
};

}  // namespace Game::Autoplay
