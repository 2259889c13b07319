// The reference that the game's start-up and idle figures are measured against: the least an SDL2
// program does to show a frame. It opens a window like the game's (540x960, resizable, an accelerated
// renderer without vsync), clears and presents, logs when the first and the last frame were presented, and
// exits. With --quads N it draws N textured quads per frame, blended and filtered like the game's, as many
// as the game's scene draws (48x48 each, or together covering --fill PIXELS, the game's fill), and with
// --frames F it shows F frames paced at 60 Hz, so that the CPU per frame can be compared.
//
// Usage: pantrylab_bare_sdl_frame [--frames F] [--quads N --texture FILE.png [--fill PIXELS]]
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bare_quads.h"

namespace {

struct Options {
    long frames = 1;
    int quads = 0;
    double fill = 0.0;
    std::string texture;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--quads") == 0 && hasValue) {
            options.quads = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--fill") == 0 && hasValue) {
            options.fill = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--texture") == 0 && hasValue) {
            options.texture = argv[++i];
        } else {
            std::fprintf(stderr, "bare_sdl_frame: unknown or incomplete option '%s'\n", argv[i]);
            return false;
        }
    }
    if (options.frames < 1 || options.quads < 0 || !(options.fill >= 0.0) ||
        (options.quads > 0 && options.texture.empty())) {
        std::fprintf(stderr,
                     "bare_sdl_frame: --frames must be 1 or more, --fill 0 or more; --quads needs --texture\n");
        return false;
    }
    return true;
}

int Fail(const char* what) {
    std::fprintf(stderr, "bare_sdl_frame: %s: %s\n", what, SDL_GetError());
    return 1;
}

double UnixTime() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Fail("SDL_Init");
    }
    SDL_Window* window =
        SDL_CreateWindow("bare SDL frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        return Fail("SDL_CreateWindow");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        return Fail("SDL_CreateRenderer");
    }
    SDL_Texture* texture = nullptr;
    if (options.quads > 0) {
        texture = IMG_LoadTexture(renderer, options.texture.c_str());
        if (texture == nullptr) {
            return Fail("IMG_LoadTexture");
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto next = Clock::now();
    for (long frame = 0; frame < options.frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 245, 232, 214, 255);
        SDL_RenderClear(renderer);
        if (texture != nullptr) {
            BareSdl::DrawQuads(renderer, texture, options.quads, options.fill);
        }
        SDL_RenderPresent(renderer);
        if (frame == 0) {
            std::printf("bare_sdl_frame: first frame presented at Unix time %.6f\n", UnixTime());
            std::fflush(stdout);
        }
        if (frame + 1 == options.frames) {
            std::printf("bare_sdl_frame: last frame presented at Unix time %.6f\n", UnixTime());
            std::fflush(stdout);
            break;
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
