#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector.h"
#include "platform/reactive/subject.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "toolkit/pools/pool_ready.h"
#include "toolkit/sound/sound_stopper.h"
#include "toolkit/spatial/placeable.h"

namespace Game::Sound {

// A pooled player of one sound at a time, on an object that also carries an AudioSource. It goes
// back to its pool when the clip ends, when it is stopped, or when its fade-out is over, and it can
// follow a moving target while it plays.
class SoundPlayer final : public Platform::CopyableComponent<SoundPlayer>, public Tarnel::Pools::IPoolReady {
public:
    // A fade shorter than this is a stop.
    static constexpr float MIN_FADE_TIME = 0.01f;

    SoundPlayer() = default;
    // A copy keeps no playback, target or pool state.
    SoundPlayer(const SoundPlayer& other);

    // Moves the player to a world position.
    void Place(const Platform::Vector3& position);
    // The player follows the target's position after every frame's updates, until it is parked. It
    // owns the target (wrap a transform in a TransformPlaceableWrapper); nullptr follows nothing.
    void SetFollowTarget(std::unique_ptr<IPositioned> followTarget);
    // Plays `clip` on `group` (nullptr: the group the player was made with). The stopper ends this
    // playback only.
    SoundStopper Play(const Platform::AudioClip* clip, bool loop, float pitch,
                      Platform::AudioMixerGroup* group);
    // Ends the playback `requestId` at once (`fadeOutTime` below MIN_FADE_TIME) or after a linear fade;
    // a stale id is ignored.
    void Stop(std::uint32_t requestId, float fadeOutTime);

    const Platform::IObservable<Tarnel::Pools::IPoolReady*>& ReturnToPoolSignal() const override {
        return _returnToPoolSignal;
    }
    bool InPool() const override { return _inPool; }
    void SetParent(Platform::Transform* parent) override;
    void ReturnToPool() override;
    // Deactivates the object, drops the target and the clip, and makes every stopper handed out stale.
    void OnDespawned() override;
    // Activates the object with the normal volume and no fade.
    void OnSpawned() override;

    // The id of the current (or next) playback.
    std::uint32_t RequestId() const { return _requestId; }
    Platform::AudioSource* Source() const { return _audioSource.Get(); }

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;

private:
    void Silence();
    double Now() const;

    Platform::Subject<Tarnel::Pools::IPoolReady*> _returnToPoolSignal;
    bool _inPool = false;
    std::uint32_t _requestId = 1;
    Platform::ObjectRef<Platform::AudioSource> _audioSource;
    float _normalVolume = 1.0f;
    double _fadeOutStopTime = 0.0;
    float _fadeOutTime = 0.0f;
    Platform::ObjectRef<Platform::AudioMixerGroup> _normalGroup;
    std::unique_ptr<IPositioned> _followTarget;
};

}  // namespace Game::Sound
