#pragma once

// The bare reference's textured quads: what SDL2 alone costs to draw as many quads as the game's frame,
// covering as many pixels. Used by the bare program and by the benchmarks that set the game beside it.
#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace BareSdl {

// `count` copies of the texture, squares of equal size that together cover `fill` pixels (48x48 each when
// `fill` is 0), laid out row by row over the output and starting again at the top when it is full.
inline void DrawQuads(SDL_Renderer* renderer, SDL_Texture* texture, int count, double fill) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const float size = fill > 0.0 && count > 0
                           ? std::min(static_cast<float>(std::sqrt(fill / count)),
                                      static_cast<float>(std::max(1, std::min(width, height))))
                           : 48.0f;
    const int columns = std::max(1, static_cast<int>(static_cast<float>(width) / size));
    const int rows = std::max(1, static_cast<int>(static_cast<float>(height) / size));
    for (int i = 0; i < count; ++i) {
        const SDL_FRect destination{static_cast<float>(i % columns) * size,
                                    static_cast<float>(i / columns % rows) * size, size, size};
        SDL_RenderCopyF(renderer, texture, nullptr, &destination);
    }
}

}  // namespace BareSdl
