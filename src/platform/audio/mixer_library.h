#pragma once

#include <SDL_mixer.h>

#include <string>

namespace Platform {

// SDL_mixer, opened when the audio device first opens instead of at launch: it links some thirty codec
// and sound-server libraries, none of which the game's own clip decoding needs, and loading them would
// add about 5 ms to every start before the first frame. The web build links it instead.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_SetPostMix) setPostMix = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;

    // The library, opened once (any thread); nullptr when it cannot be opened, with the reason in
    // `error`.
    static const MixerLibrary* Get(std::string& error);
    // The library a successful Get opened; only after one.
    static const MixerLibrary& Opened();
};

}  // namespace Platform
