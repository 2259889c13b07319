/*
 * Runs the start scene's startup as a chain in which each link begins the next. Construct must
 * come before Start, which launches a coroutine; the coroutine passes a callback to the remotes
 * controller, and that callback enters StartGame. Advertising and analytics are initialized before
 * the group is reported, and the main scene's timer is set last.
 */
#include "app/application_manager.h"

#include <stdexcept>
#include <string>

#include "advertising/advertising_manager.h"
#include "analytics/game_analytics_controller.h"
#include "game/events/game_events.h"
#include "platform/core/awaiters.h"
#include "platform/core/log.h"
#include "remote_config/remotes_controller.h"

namespace Game {

void ApplicationManager::Construct(Platform::Clock& clock, Platform::Scheduler& scheduler,
                                   Platform::IPreferenceStore& preferences,
                                   Platform::SceneLoader& sceneLoader) {
    _clock = &clock;
    _scheduler = &scheduler;
    _preferences = &preferences;
    _sceneLoader = &sceneLoader;
    // Doubles as the sign that Construct has run: Start tests this pointer alone before it relies
    // on the other collaborators.
    _tasks = std::make_unique<Platform::TaskScope>(scheduler);
}

void ApplicationManager::Start() {
    if (_tasks == nullptr) {
        throw std::logic_error(
            "ApplicationManager: Construct was not called; the start scene must be loaded "
            "by the game application, which hands over the collaborators");
    }
    if (_groupId == nullptr) {
        throw std::logic_error(
            "ApplicationManager: the group record is missing; set 'groupId' in the start scene");
    }
    _tasks->Start(StartRoutine());
}

Platform::Task ApplicationManager::StartRoutine() {
    _clock->SetTargetFrameRate(TARGET_FRAME_RATE);
    co_await Platform::EndOfFrame();
    Remote::RemotesController* remotes = Remote::RemotesController::Instance();
    if (remotes == nullptr) {
        throw std::logic_error("ApplicationManager: no RemotesController exists; put one in the start scene");
    }
    // The manager lives as long as the start scene; the handle keeps a late callback harmless.
    Platform::ObjectRef<ApplicationManager> self(this);
    remotes->Initialize([self](bool /*fromServer*/) {
        if (ApplicationManager* manager = self.Get()) {
            manager->StartGame();
        }
    });
}

void ApplicationManager::StartGame() {
    Advertising::AdvertisingManager* advertising = Advertising::AdvertisingManager::Instance();
    Analytics::GameAnalyticsController* analytics = Analytics::GameAnalyticsController::Instance();
    // Both services are looked up before either is initialized, so a missing one does not leave
    // the other started alone.
    if (advertising == nullptr || analytics == nullptr) {
        throw std::logic_error(
            "ApplicationManager: the advertising manager or the analytics controller is missing; put both in "
            "the start scene");
    }
    advertising->Initialize();
    analytics->Initialize();
    ReportGroupOnce();
    CreateGame();
}

void ApplicationManager::ReportGroupOnce() {
    if (_preferences->HasKey(GROUP_ID_KEY)) {
        return;
    }
    const std::string group = _groupId->RequiredValue();
    // Stored before the subscribers are told, so one that throws does not bring a second report at
    // the next launch. The group is read before that, so a failed read leaves the key unwritten.
    _preferences->SetString(GROUP_ID_KEY, group);
    Platform::Subject<std::string>& onGroup = Events::GameEvents::OnGroupRecieved();
    // Without subscribers the group is just logged, and the stored key still prevents later
    // reports.
    if (onGroup.SubscriberCount() > 0) {
        onGroup.OnNext(group);
    }
    Platform::Log::Info(std::string(GROUP_LOG_PREFIX) + group);
}

void ApplicationManager::CreateGame() {
    _createGameTimer =
        _scheduler->After(CREATE_GAME_DELAY, [this] { _sceneLoader->LoadSceneAdditive(MAIN_SCENE_NAME); });
}

}  // namespace Game
