#pragma once

#include <cstdint>

#include "platform/reactive/disposable.h"
#include "platform/scene/object_ref.h"

namespace Game::Sound {

class SoundPlayer;

// Stops one playback of a sound player. It goes stale once the player is taken back by its pool
// (every playback gets a new id), so a stopper kept too long never stops someone else's sound.
// A plain value: copying it is fine and dropping it stops nothing.
class SoundStopper final : public Platform::IDisposable {
public:
    SoundStopper(std::uint32_t requestId, SoundPlayer* soundPlayer);

    // Stops the playback at once (`fadeTime` below 0.01 s) or fades it out over `fadeTime` seconds.
    void Stop(float fadeTime) const;
    // Stop(0).
    void Dispose() override { Stop(0.0f); }

    std::uint32_t RequestId() const { return _requestId; }

private:
    std::uint32_t _requestId;
    Platform::ObjectRef<SoundPlayer> _soundPlayer;
};

}  // namespace Game::Sound
