#include "platform/render/sdl_texture_atlas.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/render/sdl_context.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "render_test_support.h"

namespace Platform {
namespace {

using Testing::IsDark;
using Testing::Near;
using Testing::PngImage;
using Testing::Rgba;

constexpr Color ATLAS_BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba ATLAS_RED{255, 0, 0, 255};
constexpr Rgba ATLAS_BLUE{0, 0, 255, 255};

// A real offscreen window whose backend has atlas pages of `pageSize`, drawing pictures of the folder.
class AtlasPagesTest : public ::testing::Test {
protected:
    static constexpr int SIDE = 120;

    void Open(int pageSize) {
        Testing::UseOffscreenVideo();
        _backend.reset();
        _window.reset();
        _context.emplace();
        _window.emplace(*_context, WindowSettings{"atlas pages", SIDE, SIDE});
        SdlRenderSettings settings{PANTRYLAB_CONTENT_DIR};
        settings.atlasPageSize = pageSize;
        _backend.emplace(*_window, settings);
    }
    // A picture of one-pixel red and blue squares: averaged to half its size it is a plain purple;
    // drawn at its own size it shows its squares.
    TextureHandle Checkers() {
        Testing::WritePng(_folder / "checkers.png", 16, 16,
                          [](int x, int row) { return (x + row) % 2 == 0 ? ATLAS_RED : ATLAS_BLUE; });
        return _backend->LoadTexture((_folder / "checkers.png").string());
    }
    TextureHandle Square(const std::string& name, int side, Rgba colour) {
        Testing::WritePng(_folder / name, side, side, [colour](int, int) { return colour; });
        return _backend->LoadTexture((_folder / name).string());
    }
    // Ends the frame and reads it back.
    PngImage Shot() { return Testing::EndFrameAndRead(*_backend, _folder / "shot.png", false); }

    Testing::TempFolder _folder;
    std::optional<SdlContext> _context;
    std::optional<SdlWindow> _window;
    std::optional<SdlRenderBackend> _backend;
};

// A 64-pixel page: its white square takes the top rows, a label the bottom ones. A 40-pixel picture then
// fits only where the label was, so the label goes (and is made again) before a page is added; the
// next one finds no text to drop and opens the second page.
TEST_F(AtlasPagesTest, APictureWithoutRoomDropsTheTextBlocksBeforeItOpensAPage) {
    constexpr int PAGE = 64;
    constexpr std::size_t PAGE_BYTES = PAGE * PAGE * 4;
    Open(PAGE);
    TextStyle label;
    label.size = 18.0f;
    const Rect labelBox{10.0f, 80.0f, 100.0f, 30.0f};
    const Vector2 labelSize = _backend->MeasureText("Cook", labelBox.width, label);
    ASSERT_GT(labelSize.y, 15.0f) << "the label must not leave room for the picture";

    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawText("Cook", labelBox, label);
    ASSERT_EQ(_backend->TextureBytes(), PAGE_BYTES);
    // Loaded inside the frame, as an image loads its picture when first drawn: the label drawn before
    // must still show glyphs, not the picture's pixels where its block was.
    const TextureHandle red = Square("red.png", 40, ATLAS_RED);
    EXPECT_EQ(_backend->TextureBytes(), PAGE_BYTES) << "the label's room went to the picture";
    _backend->DrawImage(red, Rect{10.0f, 10.0f, 40.0f, 40.0f}, ImageStyle{});
    _backend->DrawText("Cook", labelBox, label);
    const PngImage first = Shot();
    EXPECT_TRUE(Near(first.At(30, 30), ATLAS_RED));
    const int labelTop = static_cast<int>(labelBox.y + labelBox.height);
    const int labelBottom = labelTop - static_cast<int>(labelSize.y);
    const int blockArea = static_cast<int>(labelSize.x * labelSize.y);
    const int ink = first.Count(10, labelBottom, 10 + static_cast<int>(labelSize.x), labelTop, IsDark);
    EXPECT_GT(ink, 20) << "the label shows";
    EXPECT_LT(ink, blockArea / 2) << "the label shows glyphs, not a filled block";

    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawText("Cook", labelBox, label);
    const TextureHandle blue = Square("blue.png", 40, ATLAS_BLUE);
    EXPECT_EQ(_backend->TextureBytes(), 2 * PAGE_BYTES);
    _backend->DrawImage(red, Rect{10.0f, 10.0f, 40.0f, 40.0f}, ImageStyle{});
    _backend->DrawImage(blue, Rect{60.0f, 10.0f, 40.0f, 40.0f}, ImageStyle{});
    const PngImage second = Shot();
    EXPECT_TRUE(Near(second.At(30, 30), ATLAS_RED));
    EXPECT_TRUE(Near(second.At(80, 30), ATLAS_BLUE));
    EXPECT_GT(second.Count(10, labelBottom, 10 + static_cast<int>(labelSize.x), labelTop, IsDark), 20);
}

// With every picture in a texture of its own, TextureBytes counts the pixels decoded.
TEST_F(AtlasPagesTest, PicturesAreDecodedAtTheScaleTheWindowShowsThemAndAgainWhenDrawnLarger) {
    Open(0);
    _backend->SetPictureScaleHint(0.5f);
    const TextureHandle checkers = Checkers();
    EXPECT_EQ(checkers.width, 16) << "the handle keeps the file's size";
    EXPECT_EQ(checkers.height, 16);
    EXPECT_EQ(_backend->TextureBytes(), 8u * 8u * 4u) << "a quarter of the pixels";

    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawImage(checkers, Rect{10.0f, 10.0f, 8.0f, 8.0f}, ImageStyle{});
    PngImage shot = Shot();
    EXPECT_TRUE(Near(shot.At(13, 13), Rgba{128, 0, 128, 255}, 8)) << "the squares averaged by area";
    EXPECT_EQ(_backend->TextureBytes(), 8u * 8u * 4u) << "drawn at the scale it was decoded at";

    // Drawn at its own size, in colour and fully grey: both copies are decoded again at the file's size.
    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawImage(checkers, Rect{10.0f, 10.0f, 16.0f, 16.0f}, ImageStyle{});
    ImageStyle grey;
    grey.greyscale = 1.0f;
    _backend->DrawImage(checkers, Rect{40.0f, 10.0f, 16.0f, 16.0f}, grey);
    shot = Shot();
    EXPECT_EQ(_backend->TextureBytes(), 2u * 16u * 16u * 4u);
    for (int x = 12; x < 16; ++x) {
        const bool red = (x + 3) % 2 == 0;  // the shot's row 12 is the picture's row 13 from the top
        EXPECT_TRUE(Near(shot.At(x, 12), red ? ATLAS_RED : ATLAS_BLUE, 8)) << x;
        const int luma = red ? 76 : 29;
        EXPECT_TRUE(Near(shot.At(x + 30, 12), Rgba{luma, luma, luma, 255}, 8)) << x;
    }

    // At a scale of 1 or more, a picture is decoded as its file is.
    _backend->SetPictureScaleHint(2.0f);
    Square("square.png", 10, ATLAS_RED);
    EXPECT_EQ(_backend->TextureBytes(), 2u * 16u * 16u * 4u + 10u * 10u * 4u);
}

// A card of a 12-pixel border drawn with its border at half size: however far its middle stretches,
// the half-size copy shows it as sharp as the file would.
TEST_F(AtlasPagesTest, ASlicedPictureCountsItsBorderNotItsStretchedMiddle) {
    Open(0);
    _backend->SetPictureScaleHint(0.5f);
    const TextureHandle card = Square("card.png", 40, ATLAS_RED);
    ImageStyle sliced;
    sliced.slice = RectOffset{12, 12, 12, 12};
    sliced.sliceScale = 0.5f;
    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawImage(card, Rect{0.0f, 0.0f, 110.0f, 90.0f}, sliced);
    _backend->Present();
    EXPECT_EQ(_backend->TextureBytes(), 20u * 20u * 4u);
    sliced.sliceScale = 1.0f;
    _backend->BeginFrame(ATLAS_BACKGROUND);
    _backend->DrawImage(card, Rect{0.0f, 0.0f, 110.0f, 90.0f}, sliced);
    _backend->Present();
    EXPECT_EQ(_backend->TextureBytes(), 40u * 40u * 4u) << "its border is drawn at the file's size";
}

// Four pictures that take two 256-pixel pages at their file's size share one at half of it.
TEST_F(AtlasPagesTest, PicturesDecodedAtHalfSizeShareAPage) {
    constexpr std::size_t PAGE_BYTES = 256u * 256u * 4u;
    for (float hint : {1.0f, 0.5f}) {
        Open(256);
        _backend->SetPictureScaleHint(hint);
        for (int i = 0; i < 4; ++i) {
            Square("big" + std::to_string(i) + ".png", 120, i % 2 == 0 ? ATLAS_RED : ATLAS_BLUE);
        }
        EXPECT_EQ(_backend->TextureBytes(), (hint < 1.0f ? 1u : 2u) * PAGE_BYTES) << hint;
        _backend.reset();
    }
}

}  // namespace
}  // namespace Platform
