/*
 * Ties the start and stop of SDL's video and event subsystems to an object's lifetime, with the
 * same flags for both.
 */
#include "platform/render/sdl_context.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace Platform {
namespace {
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

SdlContext::SdlContext() {
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
        throw std::runtime_error(std::string("SdlContext: cannot start SDL video (") + SDL_GetError() +
                                 "); without a display, run with SDL_VIDEODRIVER=offscreen");
    }
}

SdlContext::~SdlContext() {
    SDL_QuitSubSystem(SUBSYSTEMS);
}

const char* SdlContext::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is initialised; callers get an empty string instead.
    return driver != nullptr ? driver : "";
}

}  // namespace Platform
