#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/daily/daily_dish.h"
#include "game/events/level_messenger.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/ingredients.h"
#include "game/ui/item_cell_view.h"
#include "game/ui/pop_up_animation.h"
#include "platform/injection/lifecycle.h"
#include "platform/math/vector.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// Shown when every goal of the level is reached: the finished level's goals and the number of the
// level that follows. After the last level it is the ending instead: every dish cooked, how many
// dishes were discovered and levels completed, and the player keeps cooking from level 1 or opens the
// free kitchen. Its OK advances the profile and rebuilds the main scene for the next level; after the
// daily dish it returns to the current level, and in the free kitchen it brings the next dishes.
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

    // Counts the dishes the ending reports; without it the ending shows no count of dishes.
    void SetKnownRecipes(const RecipeLibrarySystem::KnownRecipesLibrary* library) { _knownRecipes = library; }
    // Stores the daily dish's completion and offers the free kitchen after the ending; without it
    // neither happens.
    void SetDailyDish(Daily::DailyDish* dailyDish) { _dailyDish = dailyDish; }

    // Pops the window up with the next level's number (1 after the last level, which shows the ending
    // part) and the finished level's goals in the cells, in goal order: one shown cell per goal,
    // centred on the cells' row; goals beyond the cells are not shown.
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt);
    // Raises AfterResultShowEvent for the finished level, advances the profile and asks for the main
    // scene to be unloaded and then loaded again. Only the first confirmation counts: the window stays
    // up until its scene goes.
    void OkClicked();
    // After the ending: the free kitchen with the dishes not yet discovered (keep cooking from level 1
    // when every one is), the level list moving on to level 1 as OK does.
    void FreeKitchenClicked();

    // Scene data.
    Platform::Button* OkButton() const { return _okButton.Get(); }
    void SetOkButton(Platform::Button* button) { _okButton = button; }
    Platform::Text* LevelNumText() const { return _levelNumText.Get(); }
    void SetLevelNumText(Platform::Text* text) { _levelNumText = text; }
    const std::vector<Platform::ObjectRef<ItemCellView>>& CompletedRecipeCells() const {
        return _completedRecipeCells;
    }
    void SetCompletedRecipeCells(const std::vector<ItemCellView*>& cells);
    // Optional: shown after an ordinary level, and after the last one, respectively.
    void SetLevelPart(Platform::SceneObject* part) { _levelPart = part; }
    void SetEndingPart(Platform::SceneObject* part) { _endingPart = part; }
    // Optional: the ending's "N dishes discovered" and "N levels completed" lines.
    void SetDishesDiscoveredText(Platform::Text* text) { _dishesDiscoveredText = text; }
    void SetLevelsCompletedText(Platform::Text* text) { _levelsCompletedText = text; }
    bool ShowsEnding() const { return _endingPart && _endingPart->ActiveSelf(); }
    // Optional: the title and the line above the caption, which the daily dish and the free kitchen
    // word for themselves; and the ending's two choices, which replace OK there.
    void SetTitleText(Platform::Text* text) { _titleText = text; }
    void SetNextTitleText(Platform::Text* text) { _nextTitleText = text; }
    void SetEndingChoices(Platform::SceneObject* choices) { _endingChoices = choices; }
    void SetKeepCookingButton(Platform::Button* button) { _keepCookingButton = button; }
    void SetFreeKitchenButton(Platform::Button* button) { _freeKitchenButton = button; }
    Platform::Button* FreeKitchenButton() const { return _freeKitchenButton.Get(); }
    Platform::Button* KeepCookingButton() const { return _keepCookingButton.Get(); }
    // The shown button that goes on as OK does: "Keep cooking" among the ending's choices, else OK.
    Platform::Button* ContinueButton() const {
        return _endingChoices && _endingChoices->IsActiveInHierarchy() && _keepCookingButton
                   ? _keepCookingButton.Get()
                   : _okButton.Get();
    }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Hide() const;
    void Show() const;
    void ShowGoals(const std::vector<std::string>& goals);
    void ShowEnding(bool ending);
    void ShowSpecialLevel();
    // The next free kitchen for what the player knows now; none when every dish is discovered.
    std::optional<Settings::LevelSettings> NextFreeKitchen() const;
    void ReloadMainScene();

    Platform::ObjectRef<Platform::Button> _okButton;
    Platform::ObjectRef<Platform::Text> _levelNumText;
    std::vector<Platform::ObjectRef<ItemCellView>> _completedRecipeCells;
    Platform::ObjectRef<Platform::SceneObject> _levelPart;
    Platform::ObjectRef<Platform::SceneObject> _endingPart;
    Platform::ObjectRef<Platform::Text> _dishesDiscoveredText;
    Platform::ObjectRef<Platform::Text> _levelsCompletedText;
    Platform::ObjectRef<Platform::Text> _titleText;
    Platform::ObjectRef<Platform::Text> _nextTitleText;
    Platform::ObjectRef<Platform::SceneObject> _endingChoices;
    Platform::ObjectRef<Platform::Button> _keepCookingButton;
    Platform::ObjectRef<Platform::Button> _freeKitchenButton;
    Daily::DailyDish* _dailyDish = nullptr;
    // The cells' places in the layout, which a shorter goal list centres.
    std::vector<Platform::Vector3> _cellSlots;
    const RecipeLibrarySystem::KnownRecipesLibrary* _knownRecipes = nullptr;
    Misc::PlayerProfile* _playerProfile = nullptr;
    const Settings::Ingredients* _ingredients = nullptr;
    Events::Level::LevelMessenger* _levelMessenger = nullptr;
    Platform::TweenManager* _tweens = nullptr;
    Platform::SceneLoader* _sceneLoader = nullptr;
    PopUpAnimation _popUp;
    bool _confirmed = false;
    Tarnel::EventSystem::EventSubscription _levelCompletedSubscription;
    Platform::Subscription _okClickSubscription;
    Platform::Subscription _keepCookingSubscription;
    Platform::Subscription _freeKitchenSubscription;
};

}  // namespace Game::Ui
