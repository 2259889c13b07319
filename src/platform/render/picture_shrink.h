#pragma once

#include <SDL.h>

#include "platform/render/sdl_handles.h"

namespace Platform {

// A copy of `source` (any pixel format) shrunk to width x height in ARGB8888 with straight alpha. Each
// pixel is the mean of the source pixels its area covers, weighted by their share of it and by their
// alpha, so transparent pixels lend no colour to the edges of visible ones; a fully transparent pixel
// takes the colour of its visible neighbours, so linear filtering beside an edge does not darken it.
// Throws std::invalid_argument for a size that is empty or larger than the source's; nullptr with
// SDL's error set when SDL cannot make the surfaces.
SdlSurfacePtr ShrinkPicture(SDL_Surface& source, int width, int height);

}  // namespace Platform
