#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/render/render_backend.h"
#include "platform/render/sdl_handles.h"

namespace Platform::Testing {

// Tests run without a display: SDL draws offscreen unless the caller chose a driver.
inline void UseOffscreenVideo() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A folder of its own under the temp directory, removed again with the fixture.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("pantrylab_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return _root / name; }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Whether every channel is within `tolerance` of the expected one.
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    const bool near =
        std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Writes a PNG whose pixel at (x, row from the top) is `colour(x, row)`.
inline void WritePng(const std::filesystem::path& file, int width, int height,
                     const std::function<Rgba(int, int)>& colour) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw std::runtime_error(std::string("WritePng: ") + SDL_GetError());
    }
    for (int row = 0; row < height; ++row) {
        auto* pixels = static_cast<Uint8*>(surface->pixels) + row * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, row);
            pixels[x * 4 + 0] = static_cast<Uint8>(c.r);
            pixels[x * 4 + 1] = static_cast<Uint8>(c.g);
            pixels[x * 4 + 2] = static_cast<Uint8>(c.b);
            pixels[x * 4 + 3] = static_cast<Uint8>(c.a);
        }
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        throw std::runtime_error(std::string("WritePng: ") + IMG_GetError());
    }
}

// A PNG read back, addressed like the renderer: origin bottom-left, +Y up.
class PngImage {
public:
    explicit PngImage(const std::filesystem::path& file) {
        SdlSurfacePtr loaded(IMG_Load(file.string().c_str()));
        if (!loaded) {
            throw std::runtime_error("PngImage: cannot read " + file.string() + ": " + IMG_GetError());
        }
        _surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    Rgba At(int x, int y) const {
        const int row = _surface->h - 1 - y;
        const auto* pixel = static_cast<const Uint8*>(_surface->pixels) + row * _surface->pitch + x * 4;
        return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    // Number of pixels in the rectangle [x0, x1) x [y0, y1) for which `test` holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& test) const {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(y1, Height()); ++y) {
            for (int x = std::max(0, x0); x < std::min(x1, Width()); ++x) {
                count += test(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

private:
    SdlSurfacePtr _surface;
};

// Ends the backend's frame and reads it back through a screenshot into `file`: after Present when the
// backend keeps the last frame (`kept`), otherwise just before it.
inline PngImage EndFrameAndRead(IRenderBackend& backend, const std::filesystem::path& file, bool kept) {
    if (kept) {
        backend.Present();
        EXPECT_TRUE(backend.SaveScreenshot(file.string()));
    } else {
        EXPECT_TRUE(backend.SaveScreenshot(file.string()));
        backend.Present();
    }
    return PngImage(file);
}

inline bool IsDark(const Rgba& c) {
    return c.r < 128 && c.g < 128 && c.b < 128;
}

}  // namespace Platform::Testing
