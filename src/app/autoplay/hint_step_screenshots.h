#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/phase_screenshots.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "platform/core/frame_loop.h"

namespace Game::Autoplay {

// Watches the game as it is drawn and saves one screenshot of each step of a hint, the first time it
// glows on the inventory: the tool alone, the tool with one ingredient, the whole recipe. It only reads
// the screen; the engine must keep its last frame (keepLastFrame).
class HintStepScreenshots {
public:
    static constexpr std::array<PhaseShot, 3> SHOTS{
        {{"hint showing the tool", "13_hint_tool.png"},
         {"hint adding an ingredient", "14_hint_ingredient.png"},
         {"hint showing the whole recipe", "15_hint_recipe.png"}}};
    // Frames a step glows before its picture is taken, so that the glow and its line are drawn.
    static constexpr int SETTLE_FRAMES = 3;

    // Watches `game` from its next frame, writing into `folder` (created when missing). Throws
    // std::filesystem::filesystem_error when the folder cannot be created.
    HintStepScreenshots(GameApplication& game, std::filesystem::path folder);
    HintStepScreenshots(const HintStepScreenshots&) = delete;
    HintStepScreenshots& operator=(const HintStepScreenshots&) = delete;

    // One line for each step without a screenshot, naming it, its file and why.
    std::vector<std::string> Problems() const;

private:
    void OnFrameDrawn();

    GameApplication& _game;
    std::filesystem::path _folder;
    ScreenReader _screen;
    Platform::FrameHook _hook;
    enum class ShotState { Waiting, Saved, Failed };
    std::array<ShotState, SHOTS.size()> _states{};
    // The step glowing in the frames before, and for how many frames.
    int _step = -1;
    int _stepFrames = 0;
};

}  // namespace Game::Autoplay
