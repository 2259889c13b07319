// The smallest SDL2 page: a window that is cleared and presented every animation frame. The baseline
// that the game's size and speed figures are set beside.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;

void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 245, 232, 214, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({
        if (Module.pantrylabFrameDrawn) {
            Module.pantrylabFrameDrawn();
        }
    });
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 390, 844,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
