/*
 * Runs the settings window: it shows the stored choices, writes each change straight to the sound
 * volumes or the player settings, and leads through the confirm and credits pages. The controls
 * and pages must be set before Construct, which checks them, finds the header's settings button
 * and attaches the listeners, then hides the window. From then on a click on the header button
 * calls Open, which refreshes the controls before showing the main page. Sound is optional, and
 * without it the volume controls have no effect.
 */
#include "game/ui/settings_window.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/misc/game_version.h"
#include "game/sound/game_sounds.h"
#include "game/ui/game_header.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"

namespace Game::Ui {
namespace {

// Searches the scene's root objects in order and returns the first header found. A window that is
// in no scene gives nullptr, because the loop tests the scene before asking for its root count.
GameHeader* FindHeader(const Platform::SceneObject& window) {
    const Platform::Scene* scene = window.GetScene();
    for (std::size_t i = 0; scene != nullptr && i < scene->RootCount(); ++i) {
        if (GameHeader* header = scene->RootAt(i).GetComponentInChildren<GameHeader>(true)) {
            return header;
        }
    }
    return nullptr;
}

}  // namespace

// Copies only the references to controls and pages. The services are left out, so a copy has to go
// through its own Construct.
SettingsWindow::SettingsWindow(const SettingsWindow& other)
    : CopyableComponent(other),
      _musicVolume(other._musicVolume),
      _musicOn(other._musicOn),
      _sfxVolume(other._sfxVolume),
      _sfxOn(other._sfxOn),
      _ambienceVolume(other._ambienceVolume),
      _largeText(other._largeText),
      _reduceMotion(other._reduceMotion),
      _shareUsageData(other._shareUsageData),
      _resetButton(other._resetButton),
      _creditsButton(other._creditsButton),
      _closeButton(other._closeButton),
      _versionText(other._versionText),
      _mainPage(other._mainPage),
      _confirmPage(other._confirmPage),
      _confirmResetButton(other._confirmResetButton),
      _cancelResetButton(other._cancelResetButton),
      _creditsPage(other._creditsPage),
      _creditsBackButton(other._creditsBackButton) {}

void SettingsWindow::InjectFrom(const Platform::DiContainer& container) {
    // Sound may be missing from the container, and a null volume service is then passed on. The
    // player settings and the progress reset are resolved as mandatory.
    Sound::GameSounds* sounds = container.TryResolve<Sound::GameSounds>();
    Construct(sounds != nullptr ? &sounds->Volumes() : nullptr, container.Resolve<Misc::PlayerSettings>(),
              container.Resolve<Misc::ProgressReset>());
}

void SettingsWindow::Construct(Services::SoundVolumeService* volumes, Misc::PlayerSettings& playerSettings,
                               Misc::ProgressReset& progressReset) {
    // The player settings serve as the mark of a finished setup. The volumes could not, since they
    // may be null after a valid call.
    if (_playerSettings != nullptr) {
        throw std::logic_error("SettingsWindow: Construct was called twice; inject the window once");
    }
    // Checks all eighteen references at once, because the code below and the page and choice
    // methods use them without further tests.
    if (!_musicVolume || !_musicOn || !_sfxVolume || !_sfxOn || !_ambienceVolume || !_largeText ||
        !_reduceMotion || !_shareUsageData || !_resetButton || !_creditsButton || !_closeButton ||
        !_versionText || !_mainPage || !_confirmPage || !_confirmResetButton || !_cancelResetButton ||
        !_creditsPage || !_creditsBackButton) {
        throw std::logic_error(
            "SettingsWindow: scene data is missing; every control and page of the window must be set in "
            "its template");
    }
    // Looked up before any member is assigned, so a failure here leaves the window unmarked and
    // Construct can be called again.
    GameHeader* header = FindHeader(GetSceneObject());
    if (header == nullptr || header->SettingsButton() == nullptr) {
        throw std::logic_error("SettingsWindow: the scene has no header with a settings button to open it");
    }
    _volumes = volumes;
    _playerSettings = &playerSettings;
    _progressReset = &progressReset;
    _versionText->SetText(std::string("Version ") + Misc::GAME_VERSION);

    // The listeners capture this and read the members when they run, not when they are attached.
    Subscribe(header->SettingsButton()->OnClick().AddListener([this] { Open(); }));
    Subscribe(_closeButton->OnClick().AddListener([this] { Close(); }));
    // Only brings up the question. Progress is untouched until the confirm button calls
    // ConfirmReset.
    Subscribe(_resetButton->OnClick().AddListener([this] { ShowPage(_confirmPage.Get()); }));
    Subscribe(_cancelResetButton->OnClick().AddListener([this] { ShowPage(_mainPage.Get()); }));
    Subscribe(_confirmResetButton->OnClick().AddListener([this] { ConfirmReset(); }));
    Subscribe(_creditsButton->OnClick().AddListener([this] { ShowPage(_creditsPage.Get()); }));
    Subscribe(_creditsBackButton->OnClick().AddListener([this] { ShowPage(_mainPage.Get()); }));
    Subscribe(_largeText->OnValueChanged([this](bool on) { _playerSettings->SetLargeText(on); }));
    Subscribe(_reduceMotion->OnValueChanged([this](bool on) { _playerSettings->SetReduceMotion(on); }));
    Subscribe(_shareUsageData->OnValueChanged([this](bool on) { _playerSettings->SetShareUsageData(on); }));
    // These listeners use the volume service without a null check, so they are attached only when
    // there is one.
    if (_volumes != nullptr) {
        Subscribe(_musicVolume->OnValueChanged([this](float volume) { _volumes->SetMusicVolume(volume); }));
        Subscribe(_sfxVolume->OnValueChanged([this](float volume) { _volumes->SetSfxVolume(volume); }));
        Subscribe(
            _ambienceVolume->OnValueChanged([this](float volume) { _volumes->SetAmbienceVolume(volume); }));
        // The switch says "on" while the service stores "muted", hence the negation: switching on
        // passes false. ShowChoices inverts it back.
        Subscribe(_musicOn->OnValueChanged([this](bool on) { _volumes->SetMusicMuted(!on); }));
        Subscribe(_sfxOn->OnValueChanged([this](bool on) { _volumes->SetSfxMuted(!on); }));
    }
    // Comes last, so a window left active in its template is hidden once it can be opened from the
    // header.
    Close();
}

void SettingsWindow::Open() {
    // Repeated on every opening, so values changed while the window was closed are picked up
    // before it is shown.
    ShowChoices();
    GetSceneObject().SetActive(true);
    // Returns to the main page even if the window was last closed with another page showing.
    ShowPage(_mainPage.Get());
}

void SettingsWindow::Close() {
    GetSceneObject().SetActive(false);
}

// Takes one of the window's three pages. Each overlay is active only if it is the page passed, so
// the main page turns both off, and the confirm page turns itself on and the credits off.
void SettingsWindow::ShowPage(Platform::SceneObject* page) {
    // The main page stays under the other two, which cover it with their own backdrop.
    _mainPage->SetActive(true);
    _confirmPage->SetActive(page == _confirmPage.Get());
    _creditsPage->SetActive(page == _creditsPage.Get());
}

void SettingsWindow::ShowChoices() {
    if (_volumes != nullptr) {
        // Not a number until the stored volumes are applied, one frame into the run.
        const auto shown = [](float volume) { return std::isnan(volume) ? 1.0f : volume; };
        // A stored 0.3 is shown as 0.3, and a value that is not a number as 1.0. The slider
        // therefore never receives NaN.
        _musicVolume->SetValue(shown(_volumes->MusicVolume().Value()));
        _sfxVolume->SetValue(shown(_volumes->SfxVolume().Value()));
        _ambienceVolume->SetValue(shown(_volumes->AmbienceVolume().Value()));
        _musicOn->SetIsOn(!_volumes->MusicMuted().Value());
        _sfxOn->SetIsOn(!_volumes->SfxMuted().Value());
    }
    // The three player settings are always present after Construct, so they need no guard like the
    // one around the volumes.
    _largeText->SetIsOn(_playerSettings->LargeText().Value());
    _reduceMotion->SetIsOn(_playerSettings->ReduceMotion().Value());
    _shareUsageData->SetIsOn(_playerSettings->ShareUsageData().Value());
}

// Closes only when ResetProgress returns true. Otherwise the confirm page stays up, and the player
// can try again or cancel.
void SettingsWindow::ConfirmReset() {
    // The level's scene, this window with it, goes and comes back at level 1.
    if (_progressReset->ResetProgress()) {
        Close();
    }
}

// Replaces all twelve references, so a member left null in the struct clears the one held before,
// and Construct then refuses the window.
void SettingsWindow::SetControls(const Controls& controls) {
    _musicVolume = controls.musicVolume;
    _musicOn = controls.musicOn;
    _sfxVolume = controls.sfxVolume;
    _sfxOn = controls.sfxOn;
    _ambienceVolume = controls.ambienceVolume;
    _largeText = controls.largeText;
    _reduceMotion = controls.reduceMotion;
    _shareUsageData = controls.shareUsageData;
    _resetButton = controls.resetButton;
    _creditsButton = controls.creditsButton;
    _closeButton = controls.closeButton;
    _versionText = controls.versionText;
}

// Works like SetControls for the other six references, and also has to run before Construct.
void SettingsWindow::SetPages(const Pages& pages) {
    _mainPage = pages.mainPage;
    _confirmPage = pages.confirmPage;
    _confirmResetButton = pages.confirmResetButton;
    _cancelResetButton = pages.cancelResetButton;
    _creditsPage = pages.creditsPage;
    _creditsBackButton = pages.creditsBackButton;
}

// The values are matched to the struct's members by position. Two controls of the same type in the
// wrong order would still compile, so keep this list in step with the struct.
SettingsWindow::Controls SettingsWindow::GetControls() const {
    return Controls{_musicVolume.Get(),    _musicOn.Get(),       _sfxVolume.Get(),    _sfxOn.Get(),
                    _ambienceVolume.Get(), _largeText.Get(),     _reduceMotion.Get(), _shareUsageData.Get(),
                    _resetButton.Get(),    _creditsButton.Get(), _closeButton.Get(),  _versionText.Get()};
}

// Matched by position as well, with three scene objects and three buttons that could be swapped
// unnoticed.
SettingsWindow::Pages SettingsWindow::GetPages() const {
    return Pages{_mainPage.Get(),          _confirmPage.Get(), _confirmResetButton.Get(),
                 _cancelResetButton.Get(), _creditsPage.Get(), _creditsBackButton.Get()};
}

// Covers the same eighteen references as the copy constructor. One that is copied there but left
// out here would keep pointing at the source window's object, so a new control has to be added in
// both places.
void SettingsWindow::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_musicVolume);
    map.Remap(_musicOn);
    map.Remap(_sfxVolume);
    map.Remap(_sfxOn);
    map.Remap(_ambienceVolume);
    map.Remap(_largeText);
    map.Remap(_reduceMotion);
    map.Remap(_shareUsageData);
    map.Remap(_resetButton);
    map.Remap(_creditsButton);
    map.Remap(_closeButton);
    map.Remap(_versionText);
    map.Remap(_mainPage);
    map.Remap(_confirmPage);
    map.Remap(_confirmResetButton);
    map.Remap(_cancelResetButton);
    map.Remap(_creditsPage);
    map.Remap(_creditsBackButton);
}

}  // namespace Game::Ui
