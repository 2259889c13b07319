/*
 * Drives a run of the game through a queue of small steps that open the settings window and save
 * pictures of it. The constructor fills the queue and hooks OnFrame into the input phase; Take
 * then runs the game until the queue is done or fails. A step returns true when it is finished and
 * false to be tried again on a later frame. Taps go through the gesture driver, and failures
 * gather in one list that Take returns.
 */
#include "app/autoplay/settings_screenshots.h"

#include <optional>
#include <utility>

#include "game/ui/game_header.h"
#include "game/ui/inventory_view.h"
#include "game/ui/settings_window.h"
#include "game/ui/start_game_window.h"

namespace Game::Autoplay {
namespace {

// Game time after each step for a tap's tints to pass, so a picture shows the window at rest. Time,
// not frames: a window at rest is drawn a few times a second.
constexpr double SETTLE_SECONDS = 0.3;

}  // namespace

std::vector<std::string> SettingsScreenshots::Take(GameApplication& game, const std::filesystem::path& folder,
                                                   int frameLimit) {
    SettingsScreenshots shots(game, folder);
    shots._framesLeft = frameLimit;
    game.Run(std::nullopt);
    // Steps left over with no recorded problem mean the run ended from outside, since Fail empties
    // the queue and records its reason.
    if (!shots._steps.empty() && shots._problems.empty()) {
        shots._problems.emplace_back("settings screenshots: the game stopped before the pictures were taken");
    }
    return shots._problems;
}

SettingsScreenshots::SettingsScreenshots(GameApplication& game, std::filesystem::path folder)
    : _game(game),
      _folder(std::move(folder)),
      _screen(game.Engine().Scenes(), game.Engine().Events()),
      _finger(game.Engine().GetInput()) {
    std::filesystem::create_directories(_folder);
    // The window is searched for anew at each call, so no step holds a pointer from before it was
    // opened.
    const auto settings = [this]() -> const Ui::SettingsWindow* {
        return _screen.Find<Ui::SettingsWindow>();
    };
    _steps = {
        [this] {
            // Filled inventory cells are the sign that the level is ready for input.
            const auto* inventory = _screen.Find<Ui::InventoryView>();
            return inventory != nullptr && inventory->IngredientCellCount() > 0;
        },
        [this] {
            // The step finishes even when there is no start window or no free point on its button,
            // so a run without that window still goes on.
            if (const auto* start = _screen.Find<Ui::StartGameWindow>()) {
                const std::optional<Platform::Vector2> point =
                    _screen.FindClickPoint(start->ConfirmButton()->GetSceneObject());
                if (point) {
                    _finger.Tap(*point);
                }
            }
            return true;
        },
        TapStep([this]() -> const Platform::SceneObject* {
            const auto* header = _screen.Find<Ui::GameHeader>();
            return header != nullptr ? &header->SettingsButton()->GetSceneObject() : nullptr;
        }),
        [settings] { return settings() != nullptr; },
        SaveStep(NORMAL_FILE),
        TapStep([settings] { return &settings()->GetControls().largeText->GetSceneObject(); }),
        SaveStep(LARGE_TEXT_FILE),
        TapStep([settings] { return &settings()->GetControls().largeText->GetSceneObject(); }),
        TapStep([settings] { return &settings()->GetControls().closeButton->GetSceneObject(); }),
    };
    _hook = game.Engine().Loop().Add(Platform::FramePhase::Input, [this](float) { OnFrame(); });
}

void SettingsScreenshots::OnFrame() {
    // A gesture spans several frames and must end before the next step looks at the screen.
    if (_finger.Busy()) {
        _finger.Step();
        return;
    }
    if (_game.Engine().GetClock().Time() < _settleUntil) {
        return;
    }
    if (_steps.empty()) {
        _game.Quit();
        return;
    }
    // The count drops only on frames that try a step: with a limit of 3000, the 3001st try fails.
    if (--_framesLeft < 0) {
        Fail("settings screenshots: the window did not come up in time");
        return;
    }
    // The step leaves the queue after it has returned, because popping destroys the function. For
    // the same reason a step must not call Fail, which clears the queue.
    if (_steps.front()()) {
        _steps.pop_front();
        _settleUntil = _game.Engine().GetClock().Time() + SETTLE_SECONDS;
    }
}

SettingsScreenshots::Step SettingsScreenshots::TapStep(std::function<const Platform::SceneObject*()> target) {
    return [this, target = std::move(target)] {
        const Platform::SceneObject* object = target();
        const std::optional<Platform::Vector2> point =
            object != nullptr ? _screen.FindClickPoint(*object) : std::nullopt;
        if (point) {
            _finger.Tap(*point);
        }
        return point.has_value();
    };
}

SettingsScreenshots::Step SettingsScreenshots::SaveStep(const char* file) {
    return [this, file] {
        // A failed save is recorded and the step still finishes, so the later pictures are
        // attempted.
        if (!_game.Engine().SaveScreenshot((_folder / file).string())) {
            _problems.push_back(std::string("settings screenshots: ") + file + " could not be written");
        }
        return true;
    };
}

void SettingsScreenshots::Fail(std::string problem) {
    _problems.push_back(std::move(problem));
    _steps.clear();
    _game.Quit();
}

}  // namespace Game::Autoplay
