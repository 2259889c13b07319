#pragma once

#include <SDL.h>

#include "platform/math/vector.h"
#include "platform/render/sdl_handles.h"

// How a picture file's pixels become the copy a backend uploads: at the size the window shows it, in
// colour or grey.
namespace Platform::PicturePixels {

// A copy drawn more than this many times larger than it was decoded is decoded again, at this much more
// than the scale it is drawn at (capped at the file's size).
constexpr float SHARPEN_MARGIN = 1.05f;
constexpr float SHARPEN_HEADROOM = 1.25f;

// The size a picture of `fileSize` is decoded at to be shown at `scale` output pixels per file pixel:
// the file's own for a scale of 1 or more (or one that is not a number), otherwise that share of it,
// rounded, at least 1x1.
Vector2Int DecodedSize(Vector2Int fileSize, float scale);

// Whether a copy of `decoded` pixels drawn at `drawnScale` is shown clearly larger than it holds
// (by more than SHARPEN_MARGIN along either side), so it would look blurred.
bool NeedsMore(Vector2Int decoded, Vector2Int fileSize, float drawnScale);

// The file's pixels at `size` (shrunk as ShrinkPicture does when smaller), turned to Rec. 601 grey with
// their alpha kept when `grey`; ARGB8888. nullptr with SDL's error set on failure.
SdlSurfacePtr Prepare(SDL_Surface& file, Vector2Int size, bool grey);

}  // namespace Platform::PicturePixels
