/*
 * Connects the header's daily button to the daily dish and draws its state on an optional badge.
 * Injection leads to Construct, which subscribes to clicks and refreshes once; a click that starts
 * the dish then reloads the main scene. A null _dailyDish marks a button that was not constructed,
 * and Clicked and Refresh then do nothing.
 */
#include "game/ui/daily_dish_button.h"

#include <stdexcept>
#include <string>

#include "game/ui/game_header.h"
#include "game/ui/level_completed_window.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

void DailyDishButton::InjectFrom(const Platform::DiContainer& container) {
    if (Daily::DailyDish* dailyDish = container.TryResolve<Daily::DailyDish>()) {
        Construct(*dailyDish, container.Resolve<Misc::PlayerProfile>(),
                  container.Resolve<Platform::SceneLoader>());
    }
}

void DailyDishButton::Construct(Daily::DailyDish& dailyDish, Misc::PlayerProfile& playerProfile,
                                Platform::SceneLoader& sceneLoader) {
    if (_dailyDish != nullptr) {
        throw std::logic_error("DailyDishButton: Construct was called twice; inject the button once");
    }
    const GameHeader* header = GetSceneObject().GetComponent<GameHeader>();
    if (header == nullptr || header->DailyButton() == nullptr) {
        throw std::logic_error(
            "DailyDishButton: no GameHeader with a daily button on its object; put it next to the header's");
    }
    // Assigned only after both checks, so a throw leaves the button unconstructed.
    _dailyDish = &dailyDish;
    _playerProfile = &playerProfile;
    _sceneLoader = &sceneLoader;
    _clickSubscription = header->DailyButton()->OnClick().AddListener([this] { Clicked(); });
    Refresh();
}

void DailyDishButton::Clicked() {
    // Start comes last because it acts on the profile: short-circuiting skips it while a scene
    // change is pending.
    if (_dailyDish == nullptr || _leaving || !_dailyDish->Start(*_playerProfile)) {
        return;
    }
    // Nothing here resets this, so one successful start is final for this button.
    _leaving = true;
    // The callback captures the loader pointer rather than this, so it does not need the button to
    // outlive the unload.
    Platform::SceneLoader* loader = _sceneLoader;
    loader->UnloadScene(LevelCompletedWindow::MAIN_SCENE_BUILD_INDEX,
                        [loader] { loader->LoadSceneAdditive(LevelCompletedWindow::MAIN_SCENE_NAME); });
}

void DailyDishButton::Refresh() {
    if (_dailyDish == nullptr) {
        return;
    }
    const Daily::CalendarDate today = _dailyDish->Today();
    const bool done = _dailyDish->Progress().IsDone(today);
    if (_badgeText) {
        // With today done and a streak of 3 the text is "3".
        _badgeText->SetText(done ? std::to_string(_dailyDish->Progress().Streak(today)) : "!");
    }
    if (_badge) {
        _badge->SetColor(done ? DONE_COLOR : WAITING_COLOR);
    }
}

void DailyDishButton::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_badge);
    map.Remap(_badgeText);
}

}  // namespace Game::Ui
