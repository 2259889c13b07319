#pragma once

#include "game/misc/player_profile.h"
#include "game/quests/quest_manager.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// Greets the player at the first level played in a run; its confirm button starts the level. Levels
// reached later in the run (the start is confirmed once per run) hide it at construction.
class StartGameWindow final : public Platform::CopyableComponent<StartGameWindow>,
                              public Platform::IInjectable {
public:
    StartGameWindow() = default;
    // A copy keeps the scene data, not the collaborators or the click subscription.
    StartGameWindow(const StartGameWindow& other);

    // Hides the window when the start is already confirmed; otherwise shows it with the level caption
    // and listens to the confirm button. Throws std::logic_error for missing scene data or a second call.
    void Construct(Misc::PlayerProfile& playerProfile, Quests::QuestManager& questManager);
    // Construct with the profile and the quest manager of the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Scene data.
    Platform::Button* ConfirmButton() const { return _confirmButton.Get(); }
    void SetConfirmButton(Platform::Button* button) { _confirmButton = button; }
    Platform::Text* LevelNumText() const { return _levelNumText.Get(); }
    void SetLevelNumText(Platform::Text* text) { _levelNumText = text; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnConfirmClicked(Quests::QuestManager& questManager);
    void Show() const;
    void Hide() const;

    Platform::ObjectRef<Platform::Button> _confirmButton;
    Platform::ObjectRef<Platform::Text> _levelNumText;
    Misc::PlayerProfile* _playerProfile = nullptr;
    Platform::Subscription _confirmClickSubscription;
};

}  // namespace Game::Ui
