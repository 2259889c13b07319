/*
 * Decodes image bytes through SDL_image into a tightly packed RGBA buffer that no longer depends
 * on SDL. Decode reports failures through `error`, while the constructor throws on a size
 * mismatch.
 */
#include "platform/resources/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace Platform {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : _name(std::move(name)), _width(width), _height(height), _rgba(std::move(rgba)) {
    // A 2x3 image needs 24 bytes; 0x0 with none is accepted. The sign test comes first because
    // negative sizes wrap when cast: -1 by -1 would multiply to 1 and match 4 bytes.
    if (_width < 0 || _height < 0 ||
        _rgba.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4U) {
        throw std::invalid_argument("Texture '" + _name + "': " + std::to_string(_rgba.size()) +
                                    " bytes do not make " + std::to_string(_width) + "x" +
                                    std::to_string(_height) + " RGBA pixels");
    }
}

std::unique_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                         std::string& error) {
    error.clear();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        error = std::string("cannot read the bytes: ") + SDL_GetError();
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, on failure too, so it is not closed here.
    SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (!decoded) {
        error = std::string("not an image SDL_image can read: ") + IMG_GetError();
        return nullptr;
    }
    // RGBA32 means R, G, B, A in memory order on either endianness.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert to RGBA: ") + SDL_GetError();
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4U;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    const bool locked = SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) == 0;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row) {
        // Rows are copied singly because the pitch may include padding: at width 3 and pitch 16,
        // row 2 moves from byte 32 to byte 24.
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                    source + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    if (locked) {
        SDL_UnlockSurface(rgba.get());
    }
    return std::make_unique<Texture>(std::move(name), width, height, std::move(pixels));
}

}  // namespace Platform
