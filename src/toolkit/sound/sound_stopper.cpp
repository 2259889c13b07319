/*
 * Passes a stop to the player together with the remembered id, and does nothing when the reference
 * yields no player.
 */
#include "toolkit/sound/sound_stopper.h"

#include "toolkit/sound/sound_player.h"

namespace Game::Sound {

SoundStopper::SoundStopper(std::uint32_t requestId, SoundPlayer* soundPlayer)
    : _requestId(requestId), _soundPlayer(soundPlayer) {}

void SoundStopper::Stop(float fadeTime) const {
    if (SoundPlayer* player = _soundPlayer.Get()) {
        player->Stop(_requestId, fadeTime);
    }
}

}  // namespace Game::Sound
