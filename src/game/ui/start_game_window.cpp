/*
 * Shows a greeting whose confirm button starts the level, unless the profile says the start was
 * already confirmed. InjectFrom resolves the profile and the quest manager and passes them to
 * Construct, which checks the scene data, chooses between hiding and showing, and subscribes to
 * the button. A click then records the confirmation in the profile, starts the level and hides the
 * window.
 */
#include "game/ui/start_game_window.h"

#include <stdexcept>
#include <string>

#include "game/ui/level_caption_view.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

StartGameWindow::StartGameWindow(const StartGameWindow& other)
    : CopyableComponent(other), _confirmButton(other._confirmButton), _levelNumText(other._levelNumText) {}

void StartGameWindow::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Misc::PlayerProfile>(), container.Resolve<Quests::QuestManager>());
}

void StartGameWindow::Construct(Misc::PlayerProfile& playerProfile, Quests::QuestManager& questManager) {
    if (_playerProfile != nullptr) {
        throw std::logic_error("StartGameWindow: Construct was called twice; inject the window once");
    }
    if (!_confirmButton || !_levelNumText) {
        throw std::logic_error(
            "StartGameWindow: the confirm button or the level caption is missing; set 'confirmButton' and "
            "'levelNumText' in the scene");
    }
    // Set only after the scene data check, so a call that throws there leaves the pointer null and
    // does not count as the first call.
    _playerProfile = &playerProfile;
    if (_playerProfile->GameStartConfirmed()) {
        Hide();
        return;
    }
    Show();
    Quests::QuestManager* quests = &questManager;
    // The listener keeps a raw pointer to the quest manager, which must therefore stay alive as
    // long as clicks can arrive.
    _confirmClickSubscription =
        _confirmButton->OnClick().AddListener([this, quests] { OnConfirmClicked(*quests); });
    _levelNumText->SetText(LevelCaptionView::Format(_playerProfile->CurrentLevelNum()));
}

void StartGameWindow::OnConfirmClicked(Quests::QuestManager& questManager) {
    // A second click in the same frame (another finger) must not start the level twice.
    if (_playerProfile->GameStartConfirmed()) {
        Hide();
        return;
    }
    // Confirmed before StartLevel, so a click handled while the level is starting takes the early
    // exit above.
    _playerProfile->ConfirmGameStart();
    questManager.StartLevel();
    Hide();
}

void StartGameWindow::Show() const {
    GetSceneObject().SetActive(true);
}

void StartGameWindow::Hide() const {
    GetSceneObject().SetActive(false);
}

void StartGameWindow::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_confirmButton);
    map.Remap(_levelNumText);
}

}  // namespace Game::Ui
