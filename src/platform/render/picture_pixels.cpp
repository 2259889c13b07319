/*
 * Chooses the size a picture is decoded at, tells when that copy has become too small, and makes
 * the copy itself. NeedsMore reuses DecodedSize, so both apply the same rounding and the same cap
 * at the file's size.
 */
#include "platform/render/picture_pixels.h"

#include <algorithm>
#include <cmath>

#include "platform/render/picture_shrink.h"

namespace Platform::PicturePixels {

Vector2Int DecodedSize(Vector2Int fileSize, float scale) {
    // Written as a negation so that NaN also takes this branch.
    if (!(scale < 1.0f)) {
        return fileSize;
    }
    auto side = [scale](int file) {
        // A 101 pixel side at scale 0.5 gives 50.5, rounded to 51; the lower clamp keeps thin
        // pictures from vanishing.
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(file) * scale)), 1, file);
    };
    return {side(fileSize.x), side(fileSize.y)};
}

bool NeedsMore(Vector2Int decoded, Vector2Int fileSize, float drawnScale) {
    if (!(drawnScale > 0.0f)) {
        return false;
    }
    // The wanted size never exceeds the file's, so a full-size copy never asks for more. For a 200
    // pixel side decoded at 100, scale 0.52 wants 104 and is within the 105 allowed, while 0.53
    // wants 106 and is not.
    const Vector2Int wanted = DecodedSize(fileSize, drawnScale);
    return static_cast<float>(wanted.x) > static_cast<float>(decoded.x) * SHARPEN_MARGIN ||
           static_cast<float>(wanted.y) > static_cast<float>(decoded.y) * SHARPEN_MARGIN;
}

SdlSurfacePtr Prepare(SDL_Surface& file, Vector2Int size, bool grey) {
    // A file changed since it was first read may be smaller now.
    size = {std::min(size.x, file.w), std::min(size.y, file.h)};
    SdlSurfacePtr surface(size.x < file.w || size.y < file.h
                              ? ShrinkPicture(file, size.x, size.y)
                              : SdlSurfacePtr(SDL_ConvertSurfaceFormat(&file, SDL_PIXELFORMAT_ARGB8888, 0)));
    if (!surface || !grey) {
        return surface;
    }
    if (SDL_LockSurface(surface.get()) != 0) {
        return nullptr;
    }
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found through the pitch, in bytes, because a row may be padded beyond its
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 pixel = row[x];
            const Uint32 alpha = pixel & 0xFF000000u;
            const Uint32 r = (pixel >> 16) & 0xFFu;
            const Uint32 g = (pixel >> 8) & 0xFFu;
            const Uint32 b = pixel & 0xFFu;
            // The weights add up to 1000 and the 500 rounds to nearest. White gives 255500 / 1000
            // = 255, so the result always fits its byte; pure red gives 76.
            const Uint32 luma = (r * 299u + g * 587u + b * 114u + 500u) / 1000u;
            row[x] = alpha | (luma << 16) | (luma << 8) | luma;
        }
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

}  // namespace Platform::PicturePixels
