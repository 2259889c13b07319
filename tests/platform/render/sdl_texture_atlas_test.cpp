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
        _context.emplace();
        _window.emplace(*_context, WindowSettings{"atlas pages", SIDE, SIDE});
        SdlRenderSettings settings{PANTRYLAB_CONTENT_DIR};
        settings.atlasPageSize = pageSize;
        _backend.emplace(*_window, settings);
    }
    TextureHandle Square(const std::string& name, int side, Rgba colour) {
        Testing::WritePng(_folder / name, side, side, [colour](int, int) { return colour; });
        return _backend->LoadTexture((_folder / name).string());
    }
    // Ends the frame and reads it back.
    PngImage Shot() {
        const auto file = _folder / "shot.png";
        EXPECT_TRUE(_backend->SaveScreenshot(file.string()));
        _backend->Present();
        return PngImage(file);
    }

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

}  // namespace
}  // namespace Platform
