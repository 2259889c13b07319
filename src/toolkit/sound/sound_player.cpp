/*
 * Drives one audio source through a cycle of spawn, play, stop and park. Play hands out a stopper
 * carrying the current request id, and parking raises that id, which is how old stoppers lose
 * their hold. Update watches for the end of the clip or of a fade and then raises the return
 * signal; the parking itself happens in OnDespawned.
 */
#include "toolkit/sound/sound_player.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/scene_object.h"

namespace Game::Sound {

// Only the base is copied; the other members take their initial values, and Awake has to find the
// copy's own source. The owned follow target could not be copied by default anyway.
SoundPlayer::SoundPlayer(const SoundPlayer& other) : Platform::CopyableComponent<SoundPlayer>(other) {}

void SoundPlayer::Awake() {
    _audioSource = Platform::ObjectRef<Platform::AudioSource>(GetComponent<Platform::AudioSource>());
    if (!_audioSource) {
        Platform::Log::Error("SoundPlayer: " + GetSceneObject().Path() +
                             " has no AudioSource; it stays silent");
        return;
    }
    // Group and volume are remembered because Play may switch the group and a fade lowers the
    // volume.
    _normalGroup = Platform::ObjectRef<Platform::AudioMixerGroup>(_audioSource->OutputGroup());
    _normalVolume = _audioSource->Volume();
}

double SoundPlayer::Now() const {
    const Platform::AudioSource* source = _audioSource.Get();
    const Platform::AudioSystem* system = source != nullptr ? source->System() : nullptr;
    return system != nullptr ? system->GetClock().Time() : 0.0;
}

void SoundPlayer::Place(const Platform::Vector3& position) {
    GetTransform().SetPosition(position);
}

void SoundPlayer::SetFollowTarget(std::unique_ptr<IPositioned> followTarget) {
    _followTarget = std::move(followTarget);
}

SoundStopper SoundPlayer::Play(const Platform::AudioClip* clip, bool loop, float pitch,
                               Platform::AudioMixerGroup* group) {
    if (Platform::AudioSource* source = _audioSource.Get()) {
        // The group is set on each call, so one chosen for an earlier sound does not carry over.
        source->SetOutputGroup(group != nullptr ? group : _normalGroup.Get());
        source->SetClip(clip);
        source->SetLoop(loop);
        source->SetPitch(pitch);
        source->Play();
    }
    return SoundStopper(_requestId, this);
}

void SoundPlayer::Stop(std::uint32_t requestId, float fadeOutTime) {
    // A stopper holding id 7 does nothing once OnDespawned has moved the player to 8.
    if (requestId != _requestId) {
        return;
    }
    if (fadeOutTime < MIN_FADE_TIME) {
        Silence();
        return;
    }
    _fadeOutStopTime = Now() + fadeOutTime;
    _fadeOutTime = fadeOutTime;
}

void SoundPlayer::Update(float /*deltaTime*/) {
    Platform::AudioSource* source = _audioSource.Get();
    if (source == nullptr || !source->IsPlaying()) {
        ReturnToPool();
        return;
    }
    if (_fadeOutTime < MIN_FADE_TIME) {
        return;
    }
    const double remaining = _fadeOutStopTime - Now();
    if (remaining <= 0.0) {
        // Silence raises the return signal, so Update leaves at once and does not touch the volume
        // again.
        Silence();
        return;
    }
    // With 0.5 s left of a 2 s fade, the source plays at a quarter of its normal volume.
    source->SetVolume(_normalVolume * static_cast<float>(remaining / _fadeOutTime));
}

void SoundPlayer::LateUpdate(float /*deltaTime*/) {
    if (_followTarget) {
        GetTransform().SetPosition(_followTarget->Position());
    }
}

void SoundPlayer::Silence() {
    if (Platform::AudioSource* source = _audioSource.Get()) {
        source->Stop();
    }
    ReturnToPool();
}

void SoundPlayer::SetParent(Platform::Transform* parent) {
    GetSceneObject().SetParent(parent != nullptr ? &parent->GetSceneObject() : nullptr);
}

void SoundPlayer::ReturnToPool() {
    _returnToPoolSignal.OnNext(this);
}

void SoundPlayer::OnDespawned() {
    GetSceneObject().SetActive(false);
    _followTarget.reset();
    if (Platform::AudioSource* source = _audioSource.Get()) {
        source->SetClip(nullptr);
    }
    _inPool = true;
    ++_requestId;
}

void SoundPlayer::OnSpawned() {
    GetSceneObject().SetActive(true);
    _fadeOutTime = 0.0f;
    if (Platform::AudioSource* source = _audioSource.Get()) {
        // Undoes what a fade in the previous use left behind.
        source->SetVolume(_normalVolume);
    }
    _inPool = false;
}

}  // namespace Game::Sound
