/*
 * Plays music and environment sound on one dedicated source each, and effect and interface sounds
 * on players taken from two pools. The constructor copies the sources and builds the pools under
 * two root objects; a missing template leaves its part empty, and the play methods check for that
 * on each call. Effects pass through a list of recently started clips that refuses quick repeats,
 * and Tick drains that list as entries expire. Music shares a single completion timer, which is
 * cancelled whenever music is started or cleared.
 */
#include "toolkit/sound/sfx_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "toolkit/pools/template_object_source.h"

namespace Game::Sound {
namespace {

using Pool = Tarnel::Pools::ComponentPool<SoundPlayer>;

// A null result means this kind of sound is switched off, which is why callers test the pool
// before asking it for a player.
std::unique_ptr<Pool> MakePool(const SoundPlayer* original, Platform::SceneObject& root, int size,
                               Platform::Scene& scene, const char* role) {
    if (original == nullptr) {
        Platform::Log::Warning(std::string("SfxManager: no ") + role +
                               " sound player template; those sounds are off");
        return nullptr;
    }
    return std::make_unique<Pool>(
        std::make_unique<Tarnel::Pools::TemplateObjectSource<SoundPlayer>>(*original, scene),
        &root.GetTransform(), size, nullptr);
}

}  // namespace

SfxManager::SfxManager(const SfxSettings& sfxSettings, Services::SoundVolumeService& soundVolumeService,
                       Platform::Scene& scene, Platform::Scheduler& scheduler)
    : _soundVolumeService(&soundVolumeService), _scheduler(&scheduler) {
    Platform::SceneObject& players3d = scene.CreateObject("SoundPlayers3D");
    Platform::SceneObject& players2d = scene.CreateObject("SoundPlayers2D");
    _musicPlayer = CopyPlayer(sfxSettings.MusicAudioSource(), players2d);
    _environmentPlayer = CopyPlayer(sfxSettings.EnvironmentAudioSource(), players2d);
    _sfxPlayersPool = MakePool(sfxSettings.SfxSoundPlayer(), players3d, SFX_POOL_SIZE, scene, "effect");
    _uiPlayersPool = MakePool(sfxSettings.UiSoundPlayer(), players2d, UI_POOL_SIZE, scene, "interface");
}

// Returns nullptr without logging when there is no original; the play methods warn when they find
// no player. Loop and spatial blend are overridden so the copy starts as a plain 2D source
// whatever the template had set.
Platform::AudioSource* SfxManager::CopyPlayer(const Platform::AudioSource* original,
                                              Platform::SceneObject& parent) {
    if (original == nullptr) {
        return nullptr;
    }
    Platform::AudioSource& copy = Platform::SceneObject::Instantiate(*original, parent);
    copy.GetTransform().SetLocalPosition(Platform::Vector3{0.0f});
    copy.SetLoop(false);
    copy.SetSpatialBlend(0.0f);
    return &copy;
}

void SfxManager::PlayMusic(const Platform::AudioClip* music, std::function<void()> onTrackComplete,
                           Platform::AudioMixerGroup* group) {
    if (!StartMusic(music, group, false)) {
        return;
    }
    // A null clip counts as zero length, so its completion callback is still scheduled, with no
    // delay. If there is no music player, the method has already returned and the callback never
    // runs.
    const double length = music != nullptr ? music->Length() : 0.0;
    _musicTrackSubscription = _scheduler->After(length, [onTrackComplete = std::move(onTrackComplete)] {
        if (onTrackComplete) {
            onTrackComplete();
        }
    });
}

void SfxManager::LoopMusic(const Platform::AudioClip* music, Platform::AudioMixerGroup* group) {
    StartMusic(music, group, true);
}

bool SfxManager::StartMusic(const Platform::AudioClip* music, Platform::AudioMixerGroup* group, bool loop) {
    // Cancelled before anything else, so that the previous track's callback cannot fire during the
    // new one. This happens even when the player turns out to be missing.
    _musicTrackSubscription.Cancel();
    Platform::AudioSource* player = _musicPlayer.Get();
    if (player == nullptr) {
        Platform::Log::Warning("playing clip canceled _musicPlayer == null");
        return false;
    }
    player->SetClip(music);
    player->SetLoop(loop);
    // A null group leaves the output as it was: after a track played on group A, one started
    // without a group still goes to A.
    if (group != nullptr) {
        player->SetOutputGroup(group);
    }
    player->Play();
    return true;
}

// Cancelling the timer drops the pending completion callback without calling it, so a cleared
// track does not report that it finished.
void SfxManager::ClearMusic() {
    _musicTrackSubscription.Cancel();
    if (Platform::AudioSource* player = _musicPlayer.Get()) {
        player->Stop();
        player->SetClip(nullptr);
    }
}

// Loops until cleared or replaced, hence no completion timer. As with music, a null group keeps
// the group set earlier.
void SfxManager::PlayEnvironment(const Platform::AudioClip* clip, Platform::AudioMixerGroup* group) {
    Platform::AudioSource* player = _environmentPlayer.Get();
    if (player == nullptr) {
        Platform::Log::Warning("playing clip canceled _environmentPlayer == null");
        return;
    }
    player->SetClip(clip);
    player->SetLoop(true);
    if (group != nullptr) {
        player->SetOutputGroup(group);
    }
    player->Play();
}

void SfxManager::ClearEnvironment() {
    if (Platform::AudioSource* player = _environmentPlayer.Get()) {
        player->Stop();
        player->SetClip(nullptr);
    }
}

std::optional<SoundStopper> SfxManager::PlaySfxSound(const Platform::AudioClip* clip,
                                                     const Platform::Vector3& position, bool loop,
                                                     float pitch,
                                                     Common::ToolsExtensions::AudioFxInfo* fxInfo) {
    // The nullptr is an empty follow target and selects the overload below, where fxInfo serves as
    // the channel source.
    return PlaySfxSound(clip, position, loop, nullptr, pitch, fxInfo);
}

std::optional<SoundStopper> SfxManager::PlaySfxSound(const Platform::AudioClip* clip,
                                                     const Platform::Vector3& position, bool loop,
                                                     std::unique_ptr<IPositioned> followTarget, float pitch,
                                                     IAudioMixerGroupSource* channelSource) {
    Platform::AudioMixerGroup* group = nullptr;
    if (channelSource != nullptr) {
        // Must run before Channel() is read, because the volume service may replace the source's
        // group through FixChannel. It also runs when the clip is null.
        _soundVolumeService->CheckSfxAudioChannel(*channelSource);
        group = channelSource->Channel();
    }
    if (clip == nullptr) {
        Platform::Log::Warning("Trying to play null sound");
        return std::nullopt;
    }
    const double now = _scheduler->GetClock().Time();
    // The time test keeps the guard right even in a frame whose Tick has not run yet.
    const bool startedRecently =
        std::any_of(_soundInfos.begin(), _soundInfos.end(), [clip, now](const SoundInfo& info) {
            // The guard is per clip, whatever the position or pitch. With an interval of 0.1, for
            // example, a clip accepted at 5.0 is refused while the time is below 5.1.
            return info.AudioClip.Get() == clip && now < info.NextSoundTime;
        });
    if (startedRecently) {
        return std::nullopt;
    }
    // Recorded before a player is requested, so a request that then gets no player still blocks
    // this clip for the interval. Appending at the back with a constant interval keeps the list
    // ordered by expiry, which Tick relies on.
    _soundInfos.push_back(SoundInfo{Platform::ObjectRef<const Platform::AudioClip>(clip),
                                    now + static_cast<double>(SOUND_INTERSECTION_INTERVAL)});
    SoundPlayer* player = _sfxPlayersPool ? _sfxPlayersPool->GetObject() : nullptr;
    if (player == nullptr) {
        return std::nullopt;
    }
    player->Place(position);
    if (followTarget) {
        player->SetFollowTarget(std::move(followTarget));
    }
    return player->Play(clip, loop, pitch, group);
}

// Interface sounds bypass the repeat guard and the channel check, and the caller gets no stopper,
// even for a looped one.
void SfxManager::PlayUiSound(const Platform::AudioClip* clip, bool loop) {
    if (SoundPlayer* player = _uiPlayersPool ? _uiPlayersPool->GetObject() : nullptr) {
        player->Play(clip, loop, 1.0f, nullptr);
    }
}

void SfxManager::Tick() {
    const double now = _scheduler->GetClock().Time();
    // Checking only the front is enough because entries expire in the order they were added. The
    // comparison complements the guard's: at exactly NextSoundTime the entry no longer blocks and
    // can go.
    while (!_soundInfos.empty() && now >= _soundInfos.front().NextSoundTime) {
        _soundInfos.pop_front();
    }
}

void SfxManager::Dispose() {
    if (_sfxPlayersPool) {
        _sfxPlayersPool->Dispose();
    }
    if (_uiPlayersPool) {
        _uiPlayersPool->Dispose();
    }
    // Keeps a pending track callback from running after disposal.
    _musicTrackSubscription.Cancel();
}

}  // namespace Game::Sound
