#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scheduler.h"
#include "platform/injection/lifecycle.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/storage/preference_store.h"
#include "toolkit/sound/sfx_manager.h"
#include "toolkit/sound/sound_stopper.h"
#include "toolkit/sound/sound_volume_service.h"

namespace Game::Sound {

// The game's effect clips, one for each thing the player does or sees happen.
enum class GameSound {
    PickUp,
    DropOnCell,
    DropMiss,
    Landing,
    CookStart,
    CookingLoop,
    Success,
    Trash,
    NewRecipe,
    LevelComplete,
    ButtonTap,
    WindowOpen,
    Hint,
};
inline constexpr std::size_t GAME_SOUND_COUNT = static_cast<std::size_t>(GameSound::Hint) + 1;

// The game's voice for the whole run: loads the bundled clips and the sound manager's templates,
// builds the sound manager in the start scene, and keeps the music and the kitchen ambience looping
// on their mixer groups. Levels play their effects through it. Clips arrive a few frames after
// Start; until then playing them does nothing. Game thread only.
class GameSounds final : public Platform::ITickable, public Platform::IDisposable {
public:
    static constexpr std::string_view SETTINGS_TEMPLATE = "templates/sfx_settings.json";
    static constexpr std::string_view MUSIC_CLIP = "sounds/music_loop.wav";
    static constexpr std::string_view AMBIENCE_CLIP = "sounds/kitchen_ambience.wav";

    // The content path of an effect's clip.
    static std::string_view ClipPath(GameSound sound);

    // The volumes (stored under "MusicVolume", "SfxVolume", "AmbienceVolume") apply from the next
    // frame. Everything given must outlive the object.
    GameSounds(Platform::ResourceStore& resources, Platform::AudioMixer& mixer,
               Platform::IPreferenceStore& preferences, Platform::Scheduler& scheduler);
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;
    ~GameSounds() override { Dispose(); }

    // Starts loading; the sound manager's players live in `home` (a scene that lasts the run).
    void Start(Platform::Scene& home);

    // Plays an interface sound (taps, windows) or a game effect, which the manager does not repeat
    // within its interval. Looping effects come back with their stopper; nothing before the clip is in.
    void PlayUi(GameSound sound);
    std::optional<SoundStopper> Play(GameSound sound, bool loop = false);

    Services::SoundVolumeService& Volumes() { return _volumes; }
    // Null until the templates are loaded.
    SfxManager* Manager() const { return _manager.get(); }
    // Every clip and template has arrived (or failed to, with a log line).
    bool IsLoaded() const;
    // Whether Start was called.
    bool IsStarted() const { return _home != nullptr; }

    void Tick() override;
    // Stops every sound and hands the clips back to the store. Later calls do nothing.
    void Dispose() override;

private:
    void OnLoaded();
    const Platform::AudioClip* Clip(GameSound sound) const;

    Platform::ResourceStore& _resources;
    Platform::AudioMixer& _mixer;
    Platform::Scheduler& _scheduler;
    Services::SoundVolumeService _volumes;
    Platform::Scene* _home = nullptr;
    Platform::ResourceRequest<Platform::SceneObject> _settings;
    Platform::ResourceRequest<Platform::AudioClip> _music;
    Platform::ResourceRequest<Platform::AudioClip> _ambience;
    std::array<Platform::ResourceRequest<Platform::AudioClip>, GAME_SOUND_COUNT> _clips;
    std::unique_ptr<SfxManager> _manager;
    bool _disposed = false;
};

}  // namespace Game::Sound
