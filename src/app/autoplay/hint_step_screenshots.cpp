/*
 * Checks the inventory after each drawn frame, works out which step of a hint is glowing, and
 * saves a picture once that step has held for a few frames. The step number is also the index into
 * SHOTS and _states, which ties a glow to its file and its outcome. Each step gets one attempt at
 * saving, and Problems turns the outcomes into text.
 */
#include "app/autoplay/hint_step_screenshots.h"

#include <utility>

#include "game/ui/hint_glow.h"
#include "game/ui/inventory_view.h"

namespace Game::Autoplay {
namespace {

// The step the inventory's glows show: 0 for one glowing item, 1 for two that are not the whole
// recipe, 2 for a whole recipe; -1 for none.
int GlowingStep(const Ui::InventoryView& inventory) {
    int lit = 0;
    bool whole = false;
    auto look = [&](const Ui::ItemCellView& cell) {
        // Unlit cells change nothing, so `whole` ends up with the answer of the last lit cell
        // looked at, tools first and ingredients after.
        if (const Ui::HintGlow* glow = Ui::HintGlow::LitOn(cell)) {
            ++lit;
            whole = glow->WholeRecipe();
        }
    };
    for (const Ui::ItemCellView* cell : inventory.ToolCells()) {
        if (cell != nullptr) {
            look(*cell);
        }
    }
    for (std::size_t i = 0; i < inventory.IngredientCellCount(); ++i) {
        look(inventory.IngredientCellAt(i));
    }
    if (lit == 0) {
        return -1;
    }
    // The glow's own word on a whole recipe outranks the count: two lit items give 2 if they
    // complete the recipe and 1 if they do not.
    return whole ? 2 : (lit == 1 ? 0 : 1);
}

}  // namespace

HintStepScreenshots::HintStepScreenshots(GameApplication& game, std::filesystem::path folder)
    : _game(game), _folder(std::move(folder)), _screen(game.Engine().Scenes(), game.Engine().Events()) {
    std::filesystem::create_directories(_folder);
    // Added after the engine's own drawing, so it runs once the frame is presented and kept.
    _hook = game.Engine().Loop().Add(Platform::FramePhase::Render, [this](float) { OnFrameDrawn(); });
}

std::vector<std::string> HintStepScreenshots::Problems() const {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < SHOTS.size(); ++i) {
        const std::string shot =
            "no screenshot of the " + std::string(SHOTS[i].name) + " (" + std::string(SHOTS[i].file) + "): ";
        if (_states[i] == ShotState::Waiting) {
            problems.push_back(shot + "the step did not show while the bot played");
        } else if (_states[i] == ShotState::Failed) {
            problems.push_back(shot + "it could not be written to " + _folder.string());
        }
    }
    return problems;
}

void HintStepScreenshots::OnFrameDrawn() {
    const auto* inventory = _screen.Find<Ui::InventoryView>();
    const int step = inventory != nullptr ? GlowingStep(*inventory) : -1;
    // The first frame of a new step counts as 0, so with SETTLE_FRAMES at 3 the picture is taken
    // on the fourth frame in a row. Any change of step, including to none, starts the count again.
    _stepFrames = step == _step ? _stepFrames + 1 : 0;
    _step = step;
    // The negative step is ruled out first because the step is used as an index right after.
    // Comparing for equality lets an unbroken glow trigger at most once.
    if (step < 0 || _stepFrames != SETTLE_FRAMES ||
        _states[static_cast<std::size_t>(step)] != ShotState::Waiting) {
        return;
    }
    const std::filesystem::path path = _folder / SHOTS[static_cast<std::size_t>(step)].file;
    // A failed write also leaves Waiting, so it is reported rather than tried again at the next
    // glow.
    _states[static_cast<std::size_t>(step)] =
        _game.Engine().SaveScreenshot(path.string()) ? ShotState::Saved : ShotState::Failed;
}

}  // namespace Game::Autoplay
