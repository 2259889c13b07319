#pragma once

#include <memory>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task.h"
#include "platform/core/task_scope.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_config_string.h"
#include "toolkit/singleton/singleton_behaviour.h"

namespace Game {

// Starts the game once per run, from the start scene: sets the frame rate, waits for the end of the
// first frame, lets the remotes controller fill the remote values, then starts advertising and
// analytics, reports the player's test group on the first run of an installation, and 0.3 s later
// loads the main scene next to the start scene.
class ApplicationManager final : public SingletonBehaviour<ApplicationManager> {
public:
    // Preference key that records that the group was reported.
    static constexpr std::string_view GROUP_ID_KEY = "GroupId_Key";
    static constexpr int TARGET_FRAME_RATE = 60;
    // Seconds of game time between the start of the game and the main scene's load.
    static constexpr double CREATE_GAME_DELAY = 0.3;
    static constexpr std::string_view MAIN_SCENE_NAME = "MainScene";
    // Written before the group id when it is reported.
    static constexpr std::string_view GROUP_LOG_PREFIX = ">>>>>>>>>";

    ApplicationManager() = default;

    // Scene data: the remote record of the player's test group. It must be among the records the
    // remotes controller fills.
    void SetGroupId(const Remote::RemoteConfigString* groupId) { _groupId = groupId; }
    const Remote::RemoteConfigString* GroupId() const { return _groupId; }

    // Hands over the collaborators; all must outlive the manager.
    void Construct(Platform::Clock& clock, Platform::Scheduler& scheduler,
                   Platform::IPreferenceStore& preferences, Platform::SceneLoader& sceneLoader);

    // Starts advertising and analytics, reports the group once per installation and schedules the
    // main scene. The start routine calls it when the remote values are filled, whatever their source.
    // Throws std::logic_error when a service object of the start scene is missing.
    void StartGame();

protected:
    // Runs the start routine. Throws std::logic_error before Construct or without a group record.
    void Start() override;

private:
    Platform::Task StartRoutine();
    void ReportGroupOnce();
    void CreateGame();

    const Remote::RemoteConfigString* _groupId = nullptr;
    Platform::Clock* _clock = nullptr;
    Platform::Scheduler* _scheduler = nullptr;
    Platform::IPreferenceStore* _preferences = nullptr;
    Platform::SceneLoader* _sceneLoader = nullptr;
    Platform::TimerHandle _createGameTimer;
    // Ends the routine with the manager.
    std::unique_ptr<Platform::TaskScope> _tasks;
};

}  // namespace Game
