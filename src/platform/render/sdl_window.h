#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/math/vector.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_handles.h"

namespace Platform {

struct WindowSettings {
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    std::string title = "Pantry Lab";
    // Size in window units; on a high-density screen the drawable area has more pixels.
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
};

// The game's one window: portrait by default, resizable and high-DPI aware.
class SdlWindow {
public:
    // Throws std::invalid_argument for a size below 1x1 and std::runtime_error naming SDL's reason when
    // the window cannot be created. The context must outlive the window.
    SdlWindow(const SdlContext& context, const WindowSettings& settings = {});
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Native() const { return _window.get(); }
    // SDL's id of the window, as window and input events carry it.
    Uint32 Id() const { return SDL_GetWindowID(_window.get()); }
    // Size in window units (the coordinates of mouse events).
    Vector2Int Size() const;
    // Size of the drawable area in pixels (the coordinates the renderer and the game use).
    Vector2Int PixelSize() const;
    // Pixels per inch of the display the window is on, nullopt when the system does not tell.
    std::optional<float> Dpi() const;

private:
    SdlWindowPtr _window;
};

}  // namespace Platform
