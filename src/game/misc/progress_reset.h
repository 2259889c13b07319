#pragma once

#include <array>
#include <string_view>

#include "game/misc/level_state.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/unit.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/preference_store.h"

namespace Game::Misc {

// "Reset progress": the player starts again from level 1 with an empty cookbook. Everything the
// player has achieved is stored under the keys of PROGRESS_KEYS, and only those go: volumes, switches,
// analytics counters and the install's group stay. One per run, in the project scope.
class ProgressReset {
public:
    // The stored progress. A feature that stores more of it adds its keys here.
    // The hint counters are the play field's (Ui::HintWallet, checked against these in its tests).
    static constexpr std::string_view HINTS_LEFT_KEY = "hintsLeft";
    static constexpr std::string_view HINTS_PLAY_SECONDS_KEY = "hintsPlaySeconds";
    static constexpr std::array<std::string_view, 6> PROGRESS_KEYS{
        PlayerProfile::CURRENT_LEVEL_INDEX_KEY,
        RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey,
        RecipeLibrarySystem::KnownRecipesLibrary::TrashKey,
        LevelState::LEVEL_STATE_KEY,
        HINTS_LEFT_KEY,
        HINTS_PLAY_SECONDS_KEY,
    };
    static constexpr int MAIN_SCENE_BUILD_INDEX = 1;
    static constexpr std::string_view MAIN_SCENE_NAME = "MainScene";

    // Everything given must outlive the object.
    ProgressReset(Platform::IPreferenceStore& preferences, PlayerProfile& playerProfile,
                  Platform::SceneLoader& sceneLoader);
    ProgressReset(const ProgressReset&) = delete;
    ProgressReset& operator=(const ProgressReset&) = delete;

    // Unloads the level's scene (its scope saves what it holds first), then deletes every progress key,
    // saves the store, returns the profile to level 1, tells ProgressCleared and loads the level's scene
    // again. Returns false, and does nothing, while a scene change is already under way.
    bool ResetProgress();

    // Raised once the stored progress is gone and before the first level loads, so that services
    // which keep progress in memory for the run can forget it.
    const Platform::IObservable<Platform::Unit>& ProgressCleared() const { return _progressCleared; }

private:
    void ClearStoredProgress();

    Platform::IPreferenceStore& _preferences;
    PlayerProfile& _playerProfile;
    Platform::SceneLoader& _sceneLoader;
    Platform::Subject<Platform::Unit> _progressCleared;
};

}  // namespace Game::Misc
