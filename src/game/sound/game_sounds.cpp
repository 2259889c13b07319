/*
 * Loads the sound assets, builds the sound manager once its settings template is in, and plays
 * effects through it. Start issues the requests; the template, music and ambience share one
 * callback, OnLoaded, which goes on with whatever has arrived so far. Playing needs both the
 * manager and the clip, otherwise the call is dropped rather than queued. Dispose silences the
 * manager before the clips go back to the store, and the destructor runs it too.
 */
#include "game/sound/game_sounds.h"

#include "platform/core/log.h"
#include "toolkit/sound/sfx_settings.h"

namespace Game::Sound {
namespace {

// Indexed by the numeric value of GameSound, so the order must follow the enum. A list shorter
// than GAME_SOUND_COUNT still compiles and leaves empty views at the end.
constexpr std::array<std::string_view, GAME_SOUND_COUNT> CLIP_PATHS = {
    "sounds/pick_up.wav",    "sounds/drop_cell.wav",      "sounds/drop_miss.wav",  "sounds/land.wav",
    "sounds/cook_start.wav", "sounds/cooking_loop.wav",   "sounds/success.wav",    "sounds/trash.wav",
    "sounds/new_recipe.wav", "sounds/level_complete.wav", "sounds/button_tap.wav", "sounds/window_open.wav",
    "sounds/hint.wav",
};

}  // namespace

std::string_view GameSounds::ClipPath(GameSound sound) {
    return CLIP_PATHS.at(static_cast<std::size_t>(sound));
}

GameSounds::GameSounds(Platform::ResourceStore& resources, Platform::AudioMixer& mixer,
                       Platform::IPreferenceStore& preferences, Platform::Scheduler& scheduler)
    : _resources(resources), _mixer(mixer), _scheduler(scheduler), _volumes(mixer, preferences, scheduler) {}

void GameSounds::Start(Platform::Scene& home) {
    if (_home != nullptr) {
        throw std::logic_error("GameSounds: Start was called twice; the sounds start once per run");
    }
    // Set before the requests go out, because OnLoaded returns early while there is no home scene.
    _home = &home;
    auto loaded = [this](auto*) { OnLoaded(); };
    _settings = _resources.Load<Platform::SceneObject>(SETTINGS_TEMPLATE, loaded);
    _music = _resources.Load<Platform::AudioClip>(MUSIC_CLIP, loaded);
    _ambience = _resources.Load<Platform::AudioClip>(AMBIENCE_CLIP, loaded);
    // Effect clips need no callback: Clip reads the request's asset each time a sound is played.
    for (std::size_t i = 0; i < GAME_SOUND_COUNT; ++i) {
        _clips[i] = _resources.Load<Platform::AudioClip>(CLIP_PATHS[i]);
    }
}

void GameSounds::OnLoaded() {
    if (_disposed || _home == nullptr) {
        return;
    }
    if (!_manager && _settings.IsDone()) {
        const SfxSettings* settings =
            _settings.Asset() != nullptr ? _settings.Asset()->GetComponent<SfxSettings>() : nullptr;
        if (settings == nullptr) {
            Platform::Log::Error(std::string("GameSounds: ") + std::string(SETTINGS_TEMPLATE) +
                                 " has no SfxSettings; the game stays silent");
            return;
        }
        _manager = std::make_unique<SfxManager>(*settings, _volumes, *_home, _scheduler);
    }
    if (!_manager) {
        return;
    }
    // Several arrivals lead here, so a loop starts only on a player that has no clip yet, and a
    // later arrival does not restart it. If the music comes before the template, it starts in the
    // call that builds the manager.
    Platform::AudioSource* music = _manager->MusicPlayer();
    if (_music.Asset() != nullptr && music != nullptr && music->Clip() == nullptr) {
        _manager->LoopMusic(_music.Asset(), _mixer.FindGroup("Music"));
    }
    Platform::AudioSource* ambience = _manager->EnvironmentPlayer();
    if (_ambience.Asset() != nullptr && ambience != nullptr && ambience->Clip() == nullptr) {
        _manager->PlayEnvironment(_ambience.Asset(), _mixer.FindGroup("Ambience"));
    }
}

bool GameSounds::IsLoaded() const {
    if (!_settings.IsDone() || !_music.IsDone() || !_ambience.IsDone()) {
        return false;
    }
    for (const auto& clip : _clips) {
        if (!clip.IsDone()) {
            return false;
        }
    }
    return true;
}

const Platform::AudioClip* GameSounds::Clip(GameSound sound) const {
    return _clips.at(static_cast<std::size_t>(sound)).Asset();
}

void GameSounds::PlayUi(GameSound sound) {
    const Platform::AudioClip* clip = Clip(sound);
    if (_manager && clip != nullptr) {
        _manager->PlayUiSound(clip, false);
    }
}

std::optional<SoundStopper> GameSounds::Play(GameSound sound, bool loop) {
    const Platform::AudioClip* clip = Clip(sound);
    if (!_manager || clip == nullptr) {
        return std::nullopt;
    }
    return _manager->PlaySfxSound(clip, Platform::Vector3{0.0f}, loop, 1.0f, nullptr);
}

void GameSounds::Tick() {
    if (_manager) {
        _manager->Tick();
    }
}

void GameSounds::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the teardown, so that a load finishing from here on finds OnLoaded returning at
    // once and cannot build a new manager.
    _disposed = true;
    if (_manager) {
        _manager->ClearMusic();
        _manager->ClearEnvironment();
        _manager->Dispose();
        _manager.reset();
    }
    auto unload = [this](auto& request) {
        if (request.Asset() != nullptr) {
            _resources.Unload(*request.Asset());
        }
        request.Cancel();
    };
    unload(_settings);
    unload(_music);
    unload(_ambience);
    for (auto& clip : _clips) {
        unload(clip);
    }
}

}  // namespace Game::Sound
