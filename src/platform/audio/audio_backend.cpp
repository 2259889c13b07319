/*
 * Chooses between real sound and silence, so the caller gets a usable backend even when no device
 * opens.
 */
#include "platform/audio/audio_backend.h"

#include <stdexcept>

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/log.h"

namespace Platform {

std::unique_ptr<IAudioBackend> OpenAudioBackend(const Clock& clock, bool silent) {
    if (!silent) {
        try {
            // Only a std::runtime_error from the constructor leads to the silent fallback; other
            // exceptions reach the caller.
            return std::make_unique<SdlAudioBackend>();
        } catch (const std::runtime_error& error) {
            Log::Warning(std::string("Audio: ") + error.what() + "; the game runs without sound");
        }
    }
    return std::make_unique<NullAudioBackend>(clock);
}

}  // namespace Platform
