#pragma once

namespace Platform {

// Starts SDL's video and event subsystems for as long as it lives. Several contexts may coexist (SDL
// counts them); the subsystems stop when the last one goes. Without a display, run with
// SDL_VIDEODRIVER=offscreen.
class SdlContext {
public:
    // Throws std::runtime_error naming SDL's reason when video cannot start.
    SdlContext();
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    // Name of the video driver in use ("x11", "wayland", "offscreen", ...).
    const char* VideoDriver() const;
};

}  // namespace Platform
