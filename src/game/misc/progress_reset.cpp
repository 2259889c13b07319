/*
 * Runs a reset as a chain: unload the level's scene, clear the stored keys in the unload callback,
 * then load the scene again, so that the new level is built from cleared progress.
 */
#include "game/misc/progress_reset.h"

#include "platform/core/log.h"

namespace Game::Misc {

ProgressReset::ProgressReset(Platform::IPreferenceStore& preferences, PlayerProfile& playerProfile,
                             Platform::SceneLoader& sceneLoader)
    : _preferences(preferences), _playerProfile(playerProfile), _sceneLoader(sceneLoader) {}

bool ProgressReset::ResetProgress() {
    if (_sceneLoader.PendingRequestCount() > 0) {
        return false;
    }
    // The keys go only once the level's scope has saved and gone, or it would write them back.
    _sceneLoader.UnloadScene(MAIN_SCENE_BUILD_INDEX, [this] {
        ClearStoredProgress();
        _sceneLoader.LoadSceneAdditive(MAIN_SCENE_NAME);
    });
    return true;
}

void ProgressReset::ClearStoredProgress() {
    for (std::string_view key : PROGRESS_KEYS) {
        _preferences.DeleteKey(key);
    }
    if (!_preferences.Flush()) {
        Platform::Log::Warning(
            "ProgressReset: the store could not be saved now; it retries with the next frames");
    }
    // The profile goes back to index 0 before the notification, so subscribers that ask it already
    // see level 1. A failed flush does not stop the reset.
    _playerProfile.ReturnToFirstLevel();
    _progressCleared.OnNext(Platform::Unit{});
    Platform::Log::Info("ProgressReset: progress cleared; play starts again at level 1");
}

}  // namespace Game::Misc
