#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scheduler.h"
#include "platform/math/vector.h"
#include "platform/reactive/disposable.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "toolkit/pools/component_pool.h"
#include "toolkit/sound/audio_fx_info.h"
#include "toolkit/sound/audio_mixer_group_source.h"
#include "toolkit/sound/sfx_settings.h"
#include "toolkit/sound/sound_player.h"
#include "toolkit/sound/sound_stopper.h"
#include "toolkit/sound/sound_volume_service.h"
#include "toolkit/spatial/placeable.h"

namespace Game::Sound {

// A clip started recently, and when it may start again.
struct SoundInfo {
    Platform::ObjectRef<const Platform::AudioClip> AudioClip;
    double NextSoundTime = 0.0;
};

// Plays the music, one looping environment track, positioned effect sounds from a pool of players
// and interface sounds from a second pool. The same effect clip does not start twice within
// SOUND_INTERSECTION_INTERVAL, so a burst of identical events sounds once. Tick it every frame.
class SfxManager final : public Platform::IDisposable {
public:
    static constexpr float SOUND_INTERSECTION_INTERVAL = 0.09f;
    static constexpr int SFX_POOL_SIZE = 10;
    static constexpr int UI_POOL_SIZE = 5;

    // Builds "SoundPlayers3D" (effect players) and "SoundPlayers2D" (music, environment and interface
    // players) in `scene`, copies the music and environment templates and prewarms both pools. The
    // settings' templates, the service, the scene and the scheduler must outlive the manager.
    SfxManager(const SfxSettings& sfxSettings, Services::SoundVolumeService& soundVolumeService,
               Platform::Scene& scene, Platform::Scheduler& scheduler);
    SfxManager(const SfxManager&) = delete;
    SfxManager& operator=(const SfxManager&) = delete;
    ~SfxManager() override { Dispose(); }

    // Plays `music` once on the music player (on `group`, if given); `onTrackComplete` runs when the
    // clip's length has passed. A new PlayMusic or ClearMusic cancels the pending notice.
    void PlayMusic(const Platform::AudioClip* music, std::function<void()> onTrackComplete,
                   Platform::AudioMixerGroup* group);
    // Loops `music` without a seam (the device repeats it sample for sample), on `group` if given.
    // Cancels any pending end-of-track notice.
    void LoopMusic(const Platform::AudioClip* music, Platform::AudioMixerGroup* group);
    // Cancels the notice, stops the music and removes its clip.
    void ClearMusic();
    // Loops `clip` on the environment player (on `group`, if given).
    void PlayEnvironment(const Platform::AudioClip* clip, Platform::AudioMixerGroup* group);
    void ClearEnvironment();

    // As the full form, with no follow target and `fxInfo` (may be nullptr) as the group source.
    std::optional<SoundStopper> PlaySfxSound(const Platform::AudioClip* clip,
                                             const Platform::Vector3& position, bool loop, float pitch,
                                             Common::ToolsExtensions::AudioFxInfo* fxInfo);
    // Plays an effect at `position` from the effect pool, following `followTarget` if given, on the
    // group of `channelSource` (corrected to our mixer first) if given. Empty for a null clip (with a
    // warning) and for a clip started less than SOUND_INTERSECTION_INTERVAL ago.
    std::optional<SoundStopper> PlaySfxSound(const Platform::AudioClip* clip,
                                             const Platform::Vector3& position, bool loop,
                                             std::unique_ptr<IPositioned> followTarget, float pitch,
                                             IAudioMixerGroupSource* channelSource);
    // Plays an interface sound from the interface pool: no repeat guard, no stopper.
    void PlayUiSound(const Platform::AudioClip* clip, bool loop);

    // Forgets the clips whose repeat guard has run out.
    void Tick();
    // Disposes both pools and the pending music notice.
    void Dispose() override;

    Platform::AudioSource* MusicPlayer() const { return _musicPlayer.Get(); }
    Platform::AudioSource* EnvironmentPlayer() const { return _environmentPlayer.Get(); }

private:
    // Cancels the pending notice and starts `music` on the music player; false without a player.
    bool StartMusic(const Platform::AudioClip* music, Platform::AudioMixerGroup* group, bool loop);
    Platform::AudioSource* CopyPlayer(const Platform::AudioSource* original, Platform::SceneObject& parent);

    Services::SoundVolumeService* _soundVolumeService;
    Platform::Scheduler* _scheduler;
    std::deque<SoundInfo> _soundInfos;
    std::unique_ptr<Tarnel::Pools::ComponentPool<SoundPlayer>> _sfxPlayersPool;
    std::unique_ptr<Tarnel::Pools::ComponentPool<SoundPlayer>> _uiPlayersPool;
    Platform::ObjectRef<Platform::AudioSource> _musicPlayer;
    Platform::ObjectRef<Platform::AudioSource> _environmentPlayer;
    Platform::TimerHandle _musicTrackSubscription;
};

}  // namespace Game::Sound
