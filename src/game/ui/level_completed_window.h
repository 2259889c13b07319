#pragma once

#include <string_view>
#include <vector>

#include "game/events/level_messenger.h"
#include "game/misc/player_profile.h"
#include "game/settings/ingredients.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/pop_up_animation.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// Shown when every goal of the level is reached: the finished level's goals and the number of the
// level that follows. Its OK advances the profile and rebuilds the main scene for the next level.
class LevelCompletedWindow final : public Platform::CopyableComponent<LevelCompletedWindow>,
                                   public Platform::IInjectable {
public:
    static constexpr float APPEAR_DURATION = 0.2f;
    // The scene a level lives in: unloaded by build index, loaded again by name.
    static constexpr int MAIN_SCENE_BUILD_INDEX = 1;
    static constexpr std::string_view MAIN_SCENE_NAME = "MainScene";

    LevelCompletedWindow() = default;
    // A copy keeps the scene data, not the collaborators, the subscriptions or the confirmation.
    LevelCompletedWindow(const LevelCompletedWindow& other);

    // Follows LevelCompletedEvent for as long as the window lives, listens to OK and hides the window.
    // `tweens` plays the pop-up and `sceneLoader` replaces the main scene. Throws std::logic_error for
    // missing scene data or a second call.
    void Construct(Events::Level::LevelMessenger& levelMessenger, Misc::PlayerProfile& playerProfile,
                   const Settings::Ingredients& ingredients, Platform::TweenManager& tweens,
                   Platform::SceneLoader& sceneLoader);
    // Construct with the collaborators and the engine services of the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Pops the window up with the next level's number and the finished level's goals in the cells (in
    // goal order; cells beyond the goals are emptied, goals beyond the cells are not shown).
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt);
    // Raises AfterResultShowEvent for the finished level, advances the profile and asks for the main
    // scene to be unloaded and then loaded again. Only the first confirmation counts: the window stays
    // up until its scene goes.
    void OkClicked();

    // Scene data.
    Platform::Button* OkButton() const { return _okButton.Get(); }
    void SetOkButton(Platform::Button* button) { _okButton = button; }
    Platform::Text* LevelNumText() const { return _levelNumText.Get(); }
    void SetLevelNumText(Platform::Text* text) { _levelNumText = text; }
    const std::vector<Platform::ObjectRef<ItemCellView>>& CompletedRecipeCells() const {
        return _completedRecipeCells;
    }
    void SetCompletedRecipeCells(const std::vector<ItemCellView*>& cells);

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Hide() const;
    void Show() const;

    Platform::ObjectRef<Platform::Button> _okButton;
    Platform::ObjectRef<Platform::Text> _levelNumText;
    std::vector<Platform::ObjectRef<ItemCellView>> _completedRecipeCells;
    Misc::PlayerProfile* _playerProfile = nullptr;
    const Settings::Ingredients* _ingredients = nullptr;
    Events::Level::LevelMessenger* _levelMessenger = nullptr;
    Platform::TweenManager* _tweens = nullptr;
    Platform::SceneLoader* _sceneLoader = nullptr;
    PopUpAnimation _popUp;
    bool _confirmed = false;
    Tarnel::EventSystem::EventSubscription _levelCompletedSubscription;
    Platform::Subscription _okClickSubscription;
};

}  // namespace Game::Ui
