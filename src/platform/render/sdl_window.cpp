/*
 * Creates and owns the SDL window and answers questions about its size and density. Every answer
 * is asked of SDL anew, so it follows resizing and a move to another display.
 */
#include "platform/render/sdl_window.h"

#include <stdexcept>

namespace Platform {

// The context is not used; taking it makes the caller have one before a window can be made.
SdlWindow::SdlWindow(const SdlContext& /*context*/, const WindowSettings& settings) {
    if (settings.width < 1 || settings.height < 1) {
        throw std::invalid_argument("SdlWindow: the window size " + std::to_string(settings.width) + "x" +
                                    std::to_string(settings.height) + " is empty; pass at least 1x1");
    }
    // With ALLOW_HIGHDPI, PixelSize can exceed Size: 540x960 units at a display scale of 2 are
    // 1080x1920 pixels.
    constexpr Uint32 FLAGS = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, FLAGS));
    if (!_window) {
        throw std::runtime_error(std::string("SdlWindow: cannot create the window (") + SDL_GetError() + ")");
    }
}

Vector2Int SdlWindow::Size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window.get(), &width, &height);
    return {width, height};
}

Vector2Int SdlWindow::PixelSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(_window.get(), &width, &height);
    return {width, height};
}

}  // namespace Platform

namespace Platform {

std::optional<float> SdlWindow::Dpi() const {
    const int display = SDL_GetWindowDisplayIndex(_window.get());
    float diagonal = 0.0f;
    // The display index is negative on failure and is tested before it is used. The negated
    // comparison turns away NaN as well as zero.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.0f)) {
        return std::nullopt;
    }
    return diagonal;
}

}  // namespace Platform
