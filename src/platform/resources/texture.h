#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/object_ref.h"

namespace Platform {

// A decoded image: 8-bit RGBA pixels, rows from the top, ready for a render backend to upload.
class Texture : public Trackable {
public:
    // Throws std::invalid_argument when the pixel count does not match the size.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() = default;

    // Decodes PNG, JPEG, BMP or any other format SDL_image reads; nullptr with `error` set when the
    // bytes are no image. Safe to call on a worker thread.
    static std::unique_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width * Height * 4 bytes, R, G, B, A.
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace Platform
