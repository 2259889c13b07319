#pragma once

#include <string>
#include <vector>

#include "game/misc/player_settings.h"
#include "game/misc/progress_reset.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle_switch.h"
#include "toolkit/sound/sound_volume_service.h"

namespace Game::Ui {

// The settings window, opened by the header's gear button: music and effects volumes with a sound
// switch each (on plays, off mutes and keeps the volume), the ambience's volume, "Large text", "Reduce
// motion", "Share anonymous usage data", "Reset progress" behind a confirmation, and the credits with the
// version. Every control shows the stored choice when the window opens and applies a change at once.
class SettingsWindow final : public Platform::CopyableComponent<SettingsWindow>,
                             public Platform::IInjectable {
public:
    SettingsWindow() = default;
    // A copy keeps the scene data, not the collaborators or the subscriptions.
    SettingsWindow(const SettingsWindow& other);

    // Hides the window and listens to the header's gear button (the GameHeader of this scene) and to
    // its own controls. `volumes` may be nullptr (a run without sound): the sound rows then do
    // nothing. Throws std::logic_error for missing scene data, no header in the scene or a second call.
    void Construct(Services::SoundVolumeService* volumes, Misc::PlayerSettings& playerSettings,
                   Misc::ProgressReset& progressReset);
    // Construct with the run's sounds, settings and progress reset from the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Opens the main page with the current choices; Close hides every page.
    void Open();
    void Close();
    bool IsOpen() const { return GetSceneObject().ActiveSelf(); }

    // Scene data. The controls of the main page:
    struct Controls {
        Platform::Slider* musicVolume = nullptr;
        Platform::ToggleSwitch* musicOn = nullptr;
        Platform::Slider* sfxVolume = nullptr;
        Platform::ToggleSwitch* sfxOn = nullptr;
        Platform::Slider* ambienceVolume = nullptr;
        Platform::ToggleSwitch* largeText = nullptr;
        Platform::ToggleSwitch* reduceMotion = nullptr;
        Platform::ToggleSwitch* shareUsageData = nullptr;
        Platform::Button* resetButton = nullptr;
        Platform::Button* creditsButton = nullptr;
        Platform::Button* closeButton = nullptr;
        Platform::Text* versionText = nullptr;
    };
    // The confirmation of the reset and the credits page, each shown over the main page.
    struct Pages {
        Platform::SceneObject* mainPage = nullptr;
        Platform::SceneObject* confirmPage = nullptr;
        Platform::Button* confirmResetButton = nullptr;
        Platform::Button* cancelResetButton = nullptr;
        Platform::SceneObject* creditsPage = nullptr;
        Platform::Button* creditsBackButton = nullptr;
    };
    void SetControls(const Controls& controls);
    void SetPages(const Pages& pages);
    Controls GetControls() const;
    Pages GetPages() const;

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Subscribe(Platform::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }
    void ShowPage(Platform::SceneObject* page);
    void ShowChoices();
    void ConfirmReset();

    Platform::ObjectRef<Platform::Slider> _musicVolume;
    Platform::ObjectRef<Platform::ToggleSwitch> _musicOn;
    Platform::ObjectRef<Platform::Slider> _sfxVolume;
    Platform::ObjectRef<Platform::ToggleSwitch> _sfxOn;
    Platform::ObjectRef<Platform::Slider> _ambienceVolume;
    Platform::ObjectRef<Platform::ToggleSwitch> _largeText;
    Platform::ObjectRef<Platform::ToggleSwitch> _reduceMotion;
    Platform::ObjectRef<Platform::ToggleSwitch> _shareUsageData;
    Platform::ObjectRef<Platform::Button> _resetButton;
    Platform::ObjectRef<Platform::Button> _creditsButton;
    Platform::ObjectRef<Platform::Button> _closeButton;
    Platform::ObjectRef<Platform::Text> _versionText;
    Platform::ObjectRef<Platform::SceneObject> _mainPage;
    Platform::ObjectRef<Platform::SceneObject> _confirmPage;
    Platform::ObjectRef<Platform::Button> _confirmResetButton;
    Platform::ObjectRef<Platform::Button> _cancelResetButton;
    Platform::ObjectRef<Platform::SceneObject> _creditsPage;
    Platform::ObjectRef<Platform::Button> _creditsBackButton;

    Services::SoundVolumeService* _volumes = nullptr;
    Misc::PlayerSettings* _playerSettings = nullptr;
    Misc::ProgressReset* _progressReset = nullptr;
    std::vector<Platform::Subscription> _subscriptions;
};

}  // namespace Game::Ui
