/*
 * Obtains the SDL_mixer functions as a table of pointers, so that callers do not depend on how the
 * library was brought in. The web build takes the addresses of linked functions; other builds open
 * the shared library and look each one up by name. Either way OpenMixer runs once, on first use
 * through Loaded, and its outcome, good or bad, is kept for the rest of the process.
 */
#include "platform/audio/mixer_library.h"

#include <stdexcept>

#include "platform/core/shared_library.h"

namespace Platform {
namespace {

// `library` may be only partly filled while `ok` is false, so it is handed out only after `ok` has
// been checked; `error` then gives the reason.
struct LoadedMixer {
    MixerLibrary library;
    std::string error;
    bool ok = false;
};

#ifdef __EMSCRIPTEN__

LoadedMixer OpenMixer() {
    LoadedMixer loaded;
    // The order must follow the member order of MixerLibrary. The compiler would not notice a swap
    // of two functions with the same signature, such as Mix_Pause and Mix_Resume.
    loaded.library = MixerLibrary{&Mix_OpenAudio,        &Mix_QuerySpec,      &Mix_CloseAudio,
                                  &Mix_AllocateChannels, &Mix_QuickLoad_RAW,  &Mix_FreeChunk,
                                  &Mix_SetPostMix,       &Mix_RegisterEffect, &Mix_UnregisterAllEffects,
                                  &Mix_PlayChannelTimed, &Mix_HaltChannel,    &Mix_Playing,
                                  &Mix_Volume,           &Mix_Pause,          &Mix_Resume};
    loaded.ok = true;
    return loaded;
}

#else

constexpr const char* MIXER_LIBRARY_NAME = "libSDL2_mixer-2.0.so.0";

using SharedLibrary::Bind;

LoadedMixer OpenMixer() {
    LoadedMixer loaded;
    // Never closed: the device's thread mixes through it until the process ends.
    std::string reason;
    void* handle = SharedLibrary::Open({MIXER_LIBRARY_NAME}, reason);
    if (handle == nullptr) {
        loaded.error = "SDL_mixer cannot be opened (" + reason + "); install libsdl2-mixer-2.0-0";
        return loaded;
    }
    MixerLibrary& mix = loaded.library;
    // The chain ends at the first name that fails to bind, leaving the later pointers null, so a
    // single missing function rejects the whole table.
    const bool bound =
        Bind(handle, "Mix_OpenAudio", mix.openAudio) && Bind(handle, "Mix_QuerySpec", mix.querySpec) &&
        Bind(handle, "Mix_CloseAudio", mix.closeAudio) &&
        Bind(handle, "Mix_AllocateChannels", mix.allocateChannels) &&
        Bind(handle, "Mix_QuickLoad_RAW", mix.quickLoadRaw) && Bind(handle, "Mix_FreeChunk", mix.freeChunk) &&
        Bind(handle, "Mix_SetPostMix", mix.setPostMix) &&
        Bind(handle, "Mix_RegisterEffect", mix.registerEffect) &&
        Bind(handle, "Mix_UnregisterAllEffects", mix.unregisterAllEffects) &&
        Bind(handle, "Mix_PlayChannelTimed", mix.playChannelTimed) &&
        Bind(handle, "Mix_HaltChannel", mix.haltChannel) && Bind(handle, "Mix_Playing", mix.playing) &&
        Bind(handle, "Mix_Volume", mix.volume) && Bind(handle, "Mix_Pause", mix.pause) &&
        Bind(handle, "Mix_Resume", mix.resume);
    if (!bound) {
        loaded.error = "SDL_mixer lacks a function the game uses; install SDL_mixer 2.6 or later";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

#endif

const LoadedMixer& Loaded() {
    // The language runs a local static's initialiser once even when several threads arrive
    // together; the others wait for it. A failed opening is therefore not tried again.
    static const LoadedMixer loaded = OpenMixer();
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    // `error` is written only on failure; on success the caller's string keeps what it held.
    if (!Loaded().ok) {
        error = Loaded().error;
        return nullptr;
    }
    return &Loaded().library;
}

const MixerLibrary& MixerLibrary::Opened() {
    if (!Loaded().ok) {
        // Here a failed load is an exception carrying the stored reason, so callers get a
        // reference and need no null check.
        throw std::logic_error("MixerLibrary: used before it was opened: " + Loaded().error);
    }
    return Loaded().library;
}

}  // namespace Platform
