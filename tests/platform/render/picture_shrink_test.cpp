/*
 * Checks that a picture is shrunk by averaging the source area under each output pixel, with
 * colours weighted by alpha. The helpers build a source surface from a list of pixels and read the
 * result back into the same form, so each case is written as plain colours. Source and result use
 * different pixel formats, which is why writing goes byte by byte and reading goes through shifts.
 */
#include "platform/render/picture_shrink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace Platform {
namespace {

using Testing::Rgba;

constexpr Rgba SHRINK_CLEAR{0, 0, 0, 0};
constexpr Rgba SHRINK_RED{255, 0, 0, 255};
constexpr Rgba SHRINK_BLUE{0, 0, 255, 255};
constexpr Rgba SHRINK_WHITE{255, 255, 255, 255};
constexpr Rgba SHRINK_BLACK{0, 0, 0, 255};

// A picture in the byte order PNG files load in, pixels row by row from the top.
SdlSurfacePtr ShrinkSource(int width, int height, const std::vector<Rgba>& pixels) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < height; ++y) {
        // Rows are found by the pitch, since a surface may have unused bytes at the end of a row.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[static_cast<std::size_t>(y * width + x)];
            row[x * 4 + 0] = static_cast<Uint8>(c.r);
            row[x * 4 + 1] = static_cast<Uint8>(c.g);
            row[x * 4 + 2] = static_cast<Uint8>(c.b);
            row[x * 4 + 3] = static_cast<Uint8>(c.a);
        }
    }
    return surface;
}

std::vector<Rgba> ShrunkPixels(SDL_Surface& surface) {
    // The shifts below hold for this format alone, so another one is reported before wrong colours
    // are.
    EXPECT_EQ(surface.format->format, SDL_PIXELFORMAT_ARGB8888);
    std::vector<Rgba> pixels;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const Uint32 p = row[x];
            // Alpha sits in the highest byte of the 32-bit value, then red, green and blue.
            // Shifting the value instead of reading bytes gives the same result on any byte order.
            pixels.push_back(Rgba{static_cast<int>((p >> 16) & 0xFFu), static_cast<int>((p >> 8) & 0xFFu),
                                  static_cast<int>(p & 0xFFu), static_cast<int>(p >> 24)});
        }
    }
    return pixels;
}

// One red pixel among three clear ones gives alpha 255/4, about 64, and stays full red because
// clear pixels have no weight. Red at alpha 255 with blue at alpha 85 gives alpha 170, red 255 *
// 255/340 = 191 and blue 255 * 85/340 = 64.
TEST(PictureShrinkTest, AveragesAreasWeightedByAlpha) {
    struct Case {
        std::string what;
        int width, height;
        std::vector<Rgba> source;
        int toWidth, toHeight;
        std::vector<Rgba> expected;
    };
    // Shrinking 3 pixels to 2 gives each output one and a half source pixels: a whole white and
    // half of the black, so 255 / 1.5 = 170. In the last case the middle output is fully
    // transparent but takes red from its visible neighbour, while the left one, next to no visible
    // pixel, stays as it was.
    const std::vector<Case> cases = {
        {"a visible pixel among transparent ones keeps its colour, not a darker one",
         2,
         2,
         {SHRINK_RED, SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_CLEAR},
         1,
         1,
         {{255, 0, 0, 64}}},
        {"half-transparent pixels weigh in by their alpha",
         2,
         1,
         {SHRINK_RED, {0, 0, 255, 85}},
         1,
         1,
         {{191, 0, 64, 170}}},
        {"a pixel split between two outputs gives each its share",
         3,
         1,
         {SHRINK_WHITE, SHRINK_BLACK, SHRINK_WHITE},
         2,
         1,
         {{170, 170, 170, 255}, {170, 170, 170, 255}}},
        {"rows and columns shrink alike",
         2,
         4,
         {SHRINK_RED, SHRINK_RED, SHRINK_RED, SHRINK_RED, SHRINK_BLUE, SHRINK_BLUE, SHRINK_BLUE, SHRINK_BLUE},
         1,
         2,
         {SHRINK_RED, SHRINK_BLUE}},
        {"the same size is a copy", 2, 1, {SHRINK_RED, {0, 0, 255, 85}}, 2, 1, {SHRINK_RED, {0, 0, 255, 85}}},
        {"a transparent pixel beside a visible one takes its colour and stays transparent",
         6,
         2,
         {SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_RED, SHRINK_RED, SHRINK_CLEAR,
          SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_CLEAR, SHRINK_RED, SHRINK_RED},
         3,
         1,
         {SHRINK_CLEAR, {255, 0, 0, 0}, SHRINK_RED}},
    };
    for (const Case& c : cases) {
        SdlSurfacePtr source = ShrinkSource(c.width, c.height, c.source);
        SdlSurfacePtr shrunk = ShrinkPicture(*source, c.toWidth, c.toHeight);
        // Stops the test here on null, because the lines below dereference the result.
        ASSERT_TRUE(shrunk) << c.what;
        ASSERT_EQ(shrunk->w, c.toWidth) << c.what;
        ASSERT_EQ(shrunk->h, c.toHeight) << c.what;
        const std::vector<Rgba> actual = ShrunkPixels(*shrunk);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Allows a difference of 1 per channel, as exact shares such as 63.75 have to be
            // rounded.
            EXPECT_TRUE(Testing::Near(actual[i], c.expected[i], 1)) << c.what << ", pixel " << i;
        }
    }
}

TEST(PictureShrinkTest, RefusesSizesItCannotShrinkTo) {
    SdlSurfacePtr source = ShrinkSource(2, 2, {SHRINK_RED, SHRINK_RED, SHRINK_RED, SHRINK_RED});
    // Wider than the source would be enlarging, which is refused even though the height fits; a
    // height of zero is refused as well.
    EXPECT_THROW(ShrinkPicture(*source, 3, 2), std::invalid_argument);
    EXPECT_THROW(ShrinkPicture(*source, 2, 0), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
