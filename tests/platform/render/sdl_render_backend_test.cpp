/*
 * Draws small scenes through the SDL backend, saves each frame as a PNG and checks its pixels and
 * the draw statistics, so the final output is what counts. The fixture opens a context, window and
 * backend for each test and mode, and writes its pictures to a temp folder. A fixture test loads
 * textures, calls BeginFrame, draws, then calls Shot, which ends the frame and returns the pixels.
 * Drawing and reading back both put the origin at the bottom left with y pointing up. Two
 * standalone tests build their own backends to cover the kept frame and the atlas.
 */
#include "platform/render/sdl_render_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_window.h"
#include "render_test_support.h"

namespace Platform {
namespace {

using Testing::IsDark;
using Testing::Near;
using Testing::PngImage;
using Testing::Rgba;

// Size of the window and so of each screenshot in the fixture's tests; their rectangles and probe
// points are chosen to fit inside it.
constexpr int WIDTH = 200;
constexpr int HEIGHT = 160;
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba WHITE_PIXEL{255, 255, 255, 255};
constexpr Rgba RED_PIXEL{255, 0, 0, 255};
constexpr Rgba BLUE_PIXEL{0, 0, 255, 255};

struct Mode {
    bool software = false;
    bool keepLastFrame = false;
    bool atlas = true;
};
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of Mode;
// without it a failing case would print the parameter as raw bytes.
void PrintTo(const Mode& mode, std::ostream* out) {
    *out << (mode.software ? "software" : "accelerated") << (mode.keepLastFrame ? ", kept frame" : ", direct")
         << (mode.atlas ? "" : ", no atlas");
}

// Every case runs on the accelerated renderer (OpenGL on the offscreen driver), drawing to the window
// and through a kept frame texture, on SDL's software renderer, and with every picture in a texture of
// its own instead of on atlas pages.
class SdlRenderBackendTest : public ::testing::TestWithParam<Mode> {
protected:
    SdlRenderBackendTest() {
        Testing::UseOffscreenVideo();
        _context.emplace();
        _window.emplace(*_context, WindowSettings{"render test", WIDTH, HEIGHT});
        SdlRenderSettings settings{PANTRYLAB_CONTENT_DIR};
        settings.software = GetParam().software;
        settings.keepLastFrame = GetParam().keepLastFrame;
        // A page size of 0 switches the atlas off.
        settings.atlasPageSize = GetParam().atlas ? SdlRenderSettings::DEFAULT_ATLAS_PAGE_SIZE : 0;
        _backend = std::make_unique<SdlRenderBackend>(*_window, settings);
        // Left half red, right half blue; top half of `_vertical` red, bottom half blue.
        Testing::WritePng(_folder / "split.png", 8, 8,
                          [](int x, int) { return x < 4 ? RED_PIXEL : BLUE_PIXEL; });
        // Rows run from the top of the picture, against the renderer's y, so the blue rows 4 to 7
        // end up at the low y values.
        Testing::WritePng(_folder / "vertical.png", 8, 8,
                          [](int, int row) { return row < 4 ? RED_PIXEL : BLUE_PIXEL; });
        Testing::WritePng(_folder / "white.png", 2, 2, [](int, int) { return WHITE_PIXEL; });
    }

    TextureHandle Load(const std::string& name) { return _backend->LoadTexture((_folder / name).string()); }

    // Ends the frame and reads it back through a screenshot: after Present when the backend keeps the
    // last frame, otherwise just before it.
    PngImage Shot() {
        // Each shot overwrites the same file, which works because PngImage loads the pixels in its
        // constructor and does not go back to the file.
        return Testing::EndFrameAndRead(*_backend, _folder / "shot.png", GetParam().keepLastFrame);
    }

    // The order matters for teardown: the backend is destroyed first, then the window, then the
    // context, and last the folder with the pictures.
    Testing::TempFolder _folder;
    std::optional<SdlContext> _context;
    std::optional<SdlWindow> _window;
    std::unique_ptr<SdlRenderBackend> _backend;
};

TEST_P(SdlRenderBackendTest, ChoosesTheRequestedRendererAndReportsTheOutputSize) {
    if (GetParam().software) {
        EXPECT_TRUE(_backend->IsSoftware()) << _backend->RendererName();
    } else if (std::string(_context->VideoDriver()) == "offscreen") {
        // Acceleration is demanded on the offscreen driver only, because a driver the caller chose
        // through SDL_VIDEODRIVER may not offer it.
        EXPECT_FALSE(_backend->IsSoftware()) << "the offscreen driver renders through OpenGL";
    }
    EXPECT_EQ(_backend->OutputSize(), (Vector2Int{WIDTH, HEIGHT}));
}

TEST_P(SdlRenderBackendTest, ImagesLandWhereDrawnWithBottomLeftOrigin) {
    const TextureHandle split = Load("split.png");
    ASSERT_TRUE(split.Valid());
    EXPECT_EQ(split.width, 8);
    EXPECT_EQ(split.height, 8);
    EXPECT_EQ(Load("split.png"), split) << "a second load must hit the cache";

    _backend->BeginFrame(WHITE);
    _backend->DrawImage(split, Rect{20.0f, 10.0f, 80.0f, 40.0f}, ImageStyle{});
    const PngImage shot = Shot();
    ASSERT_EQ(shot.Width(), WIDTH);
    ASSERT_EQ(shot.Height(), HEIGHT);
    // The picture covers x 20 to 100 and y 10 to 50 and changes colour at x 60. The probes keep
    // clear of these borders, where filtering could mix colours.
    EXPECT_TRUE(Near(shot.At(30, 15), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(90, 45), BLUE_PIXEL));
    EXPECT_TRUE(Near(shot.At(30, 55), WHITE_PIXEL)) << "above the image";
    EXPECT_TRUE(Near(shot.At(30, 5), WHITE_PIXEL)) << "below the image";
    EXPECT_TRUE(Near(shot.At(110, 30), WHITE_PIXEL)) << "right of the image";
    // Read after Shot has ended the frame, so the statistics must outlast Present.
    EXPECT_EQ(_backend->Stats().images, 1);
}

// Pictures that overlap nothing drawn between them share their texture's draw call; one that overlaps
// a later picture of another texture keeps its place above or below it.
TEST_P(SdlRenderBackendTest, BatchesByTextureWithoutReorderingWhatOverlaps) {
    Testing::WritePng(_folder / "red.png", 2, 2, [](int, int) { return RED_PIXEL; });
    Testing::WritePng(_folder / "blue.png", 2, 2, [](int, int) { return BLUE_PIXEL; });
    const TextureHandle red = Load("red.png");
    const TextureHandle blue = Load("blue.png");
    _backend->BeginFrame(WHITE);
    // Apart, in a row: red, blue, red.
    for (int i = 0; i < 3; ++i) {
        // Squares of 30 at x 10, 50 and 90 leave gaps of 10, so drawing both red ones in a single
        // call cannot change the picture.
        _backend->DrawImage(i == 1 ? blue : red,
                            Rect{10.0f + 40.0f * static_cast<float>(i), 10.0f, 30.0f, 30.0f}, ImageStyle{});
    }
    // Stacked, each over the last: red, blue, red.
    for (int i = 0; i < 3; ++i) {
        // Squares of 40 at x 10, 30 and 50 overlap their neighbours by 20, so blue has to be drawn
        // after the first red one and before the last.
        _backend->DrawImage(i == 1 ? blue : red,
                            Rect{10.0f + 20.0f * static_cast<float>(i), 80.0f, 40.0f, 40.0f}, ImageStyle{});
    }
    const PngImage shot = Shot();
    EXPECT_TRUE(Near(shot.At(25, 25), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(65, 25), BLUE_PIXEL));
    EXPECT_TRUE(Near(shot.At(105, 25), RED_PIXEL));
    // Of the stacked squares, x 20 lies in the first only, x 40 in the first and the blue one, and
    // x 60 in the blue and the last one.
    EXPECT_TRUE(Near(shot.At(20, 100), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(40, 100), BLUE_PIXEL)) << "the blue picture lies over the first red one";
    EXPECT_TRUE(Near(shot.At(60, 100), RED_PIXEL)) << "the last red picture lies over the blue one";
    // Atlas pages can put both pictures into one texture and so merge more calls; the count of
    // three holds only when red and blue are separate textures.
    if (!GetParam().atlas) {
        // Red: the row and the first stacked one; blue: both of its pictures; red: the last one.
        EXPECT_EQ(_backend->Stats().drawCalls, 3);
    }
}

TEST_P(SdlRenderBackendTest, GreyscaleBlendsBetweenColourAndLuma) {
    // Pure red has luma 0.299 * 255 = 76 and pure blue 0.114 * 255 = 29. At 0.5 the red half
    // becomes ((255 + 76) / 2, 76 / 2, 76 / 2), about (166, 38, 38), and the blue half (29 / 2, 29
    // / 2, (255 + 29) / 2), about (15, 15, 142).
    struct Case {
        float greyscale;
        Rgba left;   // the red half
        Rgba right;  // the blue half
    };
    // Rec. 601 luma: red 76, blue 29; half strength lies halfway.
    const std::array<Case, 4> cases{{
        {0.0f, RED_PIXEL, BLUE_PIXEL},
        {1.0f, {76, 76, 76, 255}, {29, 29, 29, 255}},
        {0.5f, {166, 38, 38, 255}, {15, 15, 142, 255}},
        {7.0f, {76, 76, 76, 255}, {29, 29, 29, 255}},  // clamped to 1
    }};
    const TextureHandle split = Load("split.png");
    for (const Case& c : cases) {
        _backend->BeginFrame(WHITE);
        ImageStyle style;
        style.greyscale = c.greyscale;
        _backend->DrawImage(split, Rect{0.0f, 0.0f, 100.0f, 100.0f}, style);
        const PngImage shot = Shot();
        // The colours meet at x 50, so 20 and 80 lie well inside their halves. A tolerance of 4
        // absorbs rounding, such as 165.5 read back as 165.
        EXPECT_TRUE(Near(shot.At(20, 50), c.left, 4)) << "greyscale " << c.greyscale;
        EXPECT_TRUE(Near(shot.At(80, 50), c.right, 4)) << "greyscale " << c.greyscale;
    }
}

TEST_P(SdlRenderBackendTest, FilledImagesShowOnlyTheFilledPartOfTheTexture) {
    struct Case {
        const char* texture;
        FillMethod fill;
        float amount;
        std::array<int, 2> inside;  // a point that shows, and the colour it shows
        Rgba insideColour;
        std::array<int, 2> outside;  // a point of the image's rectangle left empty
    };
    // The image is drawn 100 by 100, so a fill amount reads as a coordinate: 0.5 ends at 50 and
    // 0.25 at 25.
    const std::array<Case, 3> cases{{
        // Half of a left-red/right-blue image: only red, spread over the left half (not squeezed).
        {"split.png", FillMethod::Horizontal, 0.5f, {25, 50}, RED_PIXEL, {60, 50}},
        // Half of a top-red/bottom-blue image from the bottom: the blue rows.
        {"vertical.png", FillMethod::Vertical, 0.5f, {50, 25}, BLUE_PIXEL, {50, 60}},
        // A quarter-filled bar of a stretched tiny texture ends at exactly a quarter.
        {"white.png", FillMethod::Horizontal, 0.25f, {23, 50}, {0, 0, 0, 255}, {27, 50}},
    }};
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        // Green occurs in none of the three textures, so a green pixel proves that nothing was
        // drawn there.
        _backend->BeginFrame(Color{0.0f, 1.0f, 0.0f, 1.0f});
        ImageStyle style;
        style.fill = c.fill;
        style.fillAmount = c.amount;
        // The tint multiplies the texture, so white turns into the black this case expects.
        if (std::string(c.texture) == "white.png") {
            style.tint = black;
        }
        // The texture may be loaded while a frame is open; the load must not disturb the frame.
        _backend->DrawImage(Load(c.texture), Rect{0.0f, 0.0f, 100.0f, 100.0f}, style);
        const PngImage shot = Shot();
        // A quarter of a texture 2 pixels wide is half a texel, so a cut rounded to whole texels
        // would end at 0 or 50. The probes at x 23 and 27 pin the edge close to 25.
        EXPECT_TRUE(Near(shot.At(c.inside[0], c.inside[1]), c.insideColour, 8)) << c.texture;
        EXPECT_TRUE(Near(shot.At(c.outside[0], c.outside[1]), Rgba{0, 255, 0, 255})) << c.texture;
    }
}

// A 12x12 frame sliced 4 pixels in, at 2 output pixels per texture pixel: its corners stay 8 pixels
// wide where a stretched picture's would be 40; a rectangle smaller than the borders shows the corners
// only, shrunk; a fill cuts the sliced picture.
TEST_P(SdlRenderBackendTest, SlicedImagesKeepTheirCornersAndStretchTheRest) {
    constexpr Rgba GREEN_PIXEL{0, 255, 0, 255};
    // Rim columns and band rows cross in the four 4 by 4 corners, which are red. The edges between
    // them are green and the centre is blue, so a probe's colour tells which piece it hit.
    Testing::WritePng(_folder / "frame.png", 12, 12, [&](int x, int row) {
        const bool rim = x < 4 || x >= 8;
        const bool band = row < 4 || row >= 8;
        return rim && band ? RED_PIXEL : (rim || band ? GREEN_PIXEL : BLUE_PIXEL);
    });
    const TextureHandle frame = Load("frame.png");
    ImageStyle style;
    style.slice = RectOffset{4, 4, 4, 4};
    style.sliceScale = 2.0f;
    // Copied once the slice and its scale are set, so the two styles differ in the fill alone.
    ImageStyle half = style;
    half.fill = FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    _backend->BeginFrame(WHITE);
    // Spans x 10 to 130 and y 10 to 90. With borders of 8 the blue centre runs from x 18 to 122
    // and y 18 to 82. A plainly stretched picture would show its red corner at (30, 13), where the
    // sliced one must be green.
    _backend->DrawImage(frame, Rect{10.0f, 10.0f, 120.0f, 80.0f}, style);
    // Two borders of 8 need 16 pixels and only 10 are there. Shrunk evenly they take 5 each and
    // leave no room for an edge or the centre, so the probes 2 and 7 pixels in are both red.
    _backend->DrawImage(frame, Rect{150.0f, 10.0f, 10.0f, 10.0f}, style);
    // Half of x 150 to 190 ends at 170: the probe at 165 still shows the blue centre, while 180
    // and the far corner at (186, 137) stay white.
    _backend->DrawImage(frame, Rect{150.0f, 100.0f, 40.0f, 40.0f}, half);
    const PngImage shot = Shot();
    struct Probe {
        int x;
        int y;
        Rgba colour;
    };
    const std::array<Probe, 16> probes{{
        {13, 13, RED_PIXEL},
        {126, 86, RED_PIXEL},
        {13, 86, RED_PIXEL},
        {126, 13, RED_PIXEL},
        {30, 13, GREEN_PIXEL},
        {70, 86, GREEN_PIXEL},
        {13, 50, GREEN_PIXEL},
        {126, 30, GREEN_PIXEL},
        {70, 50, BLUE_PIXEL},
        {30, 30, BLUE_PIXEL},
        {152, 12, RED_PIXEL},
        {157, 17, RED_PIXEL},
        {152, 102, RED_PIXEL},
        {165, 120, BLUE_PIXEL},
        {180, 120, WHITE_PIXEL},
        {186, 137, WHITE_PIXEL},
    }};
    for (const Probe& probe : probes) {
        EXPECT_TRUE(Near(shot.At(probe.x, probe.y), probe.colour, 8)) << probe.x << "," << probe.y;
    }
    // Three pictures of nine pieces come to a single call, since they all use the same texture.
    EXPECT_EQ(_backend->Stats().drawCalls, 1) << "the nine pieces share one batch";
}

TEST_P(SdlRenderBackendTest, TintMultipliesAndFadesTheImage) {
    _backend->BeginFrame(WHITE);
    ImageStyle style;
    style.tint = Color{0.0f, 0.0f, 1.0f, 0.5f};
    _backend->DrawImage(Load("white.png"), Rect{0.0f, 0.0f, 50.0f, 50.0f}, style);
    const PngImage shot = Shot();
    // Half of blue (0, 0, 1) over half of white (1, 1, 1) gives (0.5, 0.5, 1), about (127, 127,
    // 255). The frame itself stays opaque.
    EXPECT_TRUE(Near(shot.At(25, 25), Rgba{127, 127, 255, 255}));
}

TEST_P(SdlRenderBackendTest, NestedClipsIntersectAndPopRestores) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const Rect everything{0.0f, 0.0f, WIDTH, HEIGHT};
    _backend->BeginFrame(WHITE);
    _backend->PushClip(Rect{10.0f, 10.0f, 100.0f, 100.0f});
    _backend->PushClip(Rect{60.0f, 60.0f, 100.0f, 100.0f});
    _backend->FillRect(everything, red);                   // only 60..110 on both axes
    _backend->PushClip(Rect{150.0f, 0.0f, 10.0f, 10.0f});  // no overlap at all
    _backend->FillRect(everything, blue);
    _backend->PopClip();
    _backend->PopClip();
    _backend->FillRect(Rect{0.0f, 0.0f, 40.0f, 40.0f}, blue);  // only 10..40
    _backend->PopClip();
    _backend->FillRect(Rect{150.0f, 120.0f, 20.0f, 20.0f}, blue);  // unclipped again
    // Only the fill under the empty clip counts as culled; fills that a clip merely cuts do not.
    EXPECT_EQ(_backend->Stats().culled, 1);
    const PngImage shot = Shot();
    EXPECT_TRUE(Near(shot.At(85, 85), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(55, 85), WHITE_PIXEL));
    EXPECT_TRUE(Near(shot.At(115, 85), WHITE_PIXEL));
    EXPECT_TRUE(Near(shot.At(85, 115), WHITE_PIXEL));
    EXPECT_TRUE(Near(shot.At(20, 20), BLUE_PIXEL));
    EXPECT_TRUE(Near(shot.At(5, 5), WHITE_PIXEL));
    EXPECT_TRUE(Near(shot.At(160, 130), BLUE_PIXEL));
    // The 40 by 40 fill loses 10 pixels on the left and bottom to the outer clip and leaves 30 *
    // 30 = 900, and the unclipped one adds 20 * 20 = 400. The count is exact, so one leaked or
    // missing blue pixel fails it.
    EXPECT_EQ(shot.Count(0, 0, WIDTH, HEIGHT, [](const Rgba& c) { return c.b > 200 && c.r < 50; }),
              30 * 30 + 20 * 20);
}

TEST_P(SdlRenderBackendTest, ClippedImagesShowOnlyTheirVisiblePart) {
    // A scrolled list row: half of it above the viewport.
    _backend->BeginFrame(WHITE);
    _backend->PushClip(Rect{0.0f, 0.0f, 100.0f, 50.0f});
    // The picture spans y 30 to 70 and the clip ends at 50: y 40 shows red, while y 60 lies inside
    // the picture but outside the clip.
    _backend->DrawImage(Load("split.png"), Rect{0.0f, 30.0f, 100.0f, 40.0f}, ImageStyle{});
    _backend->PopClip();
    const PngImage shot = Shot();
    EXPECT_TRUE(Near(shot.At(20, 40), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(20, 60), WHITE_PIXEL));
}

TEST_P(SdlRenderBackendTest, TextIsDrawnInsideItsBoxInItsColourAndAlignment) {
    TextStyle style;
    style.size = 32.0f;
    style.color = Color{0.8f, 0.0f, 0.0f, 1.0f};
    const Rect box{10.0f, 60.0f, 180.0f, 60.0f};
    struct Case {
        TextAlignment alignment;
        TextVerticalAlignment vertical;
    };
    const std::array<Case, 3> cases{{
        {TextAlignment::Left, TextVerticalAlignment::Top},
        {TextAlignment::Right, TextVerticalAlignment::Bottom},
        {TextAlignment::Center, TextVerticalAlignment::Middle},
    }};
    const Vector2 size = _backend->MeasureText("Pantry", box.width, style);
    // The text must be clearly narrower than the box, or left, centred and right alignment would
    // put it in nearly the same place.
    ASSERT_GT(size.x, 40.0f);
    ASSERT_LT(size.x, box.width);
    for (const Case& c : cases) {
        style.alignment = c.alignment;
        style.verticalAlignment = c.vertical;
        _backend->BeginFrame(WHITE);
        _backend->DrawText("Pantry", box, style);
        const PngImage shot = Shot();
        // Green falls from 255 on the background to 0 in solid glyphs, so this limit takes pixels
        // that are covered by about two fifths or more and ignores fainter edges.
        auto inked = [](const Rgba& p) { return p.g < 150; };
        EXPECT_EQ(shot.Count(0, 0, WIDTH, HEIGHT, inked), shot.Count(10, 60, 190, 120, inked))
            << "ink outside the box";
        // The measured block, placed by the alignment, holds the ink.
        const float left = c.alignment == TextAlignment::Left    ? box.x
                           : c.alignment == TextAlignment::Right ? box.x + box.width - size.x
                                                                 : box.x + (box.width - size.x) / 2.0f;
        // y points up, so Bottom starts at box.y and Top at the upper edge less the height of the
        // text.
        const float bottom = c.vertical == TextVerticalAlignment::Bottom ? box.y
                             : c.vertical == TextVerticalAlignment::Top
                                 ? box.y + box.height - size.y
                                 : box.y + (box.height - size.y) / 2.0f;
        const int all = shot.Count(0, 0, WIDTH, HEIGHT, inked);
        // Without this the comparison below would also pass, 0 against 0, if no text were drawn.
        ASSERT_GT(all, 100);
        // The rectangle is widened by a pixel or two because the casts drop fractions and smoothed
        // glyph edges may spill over.
        EXPECT_EQ(
            shot.Count(static_cast<int>(left) - 1, static_cast<int>(bottom) - 1,
                       static_cast<int>(left + size.x) + 2, static_cast<int>(bottom + size.y) + 2, inked),
            all);
        // The text's red of 0.8 is 204 of 255, so this picks nearly solid glyph pixels; black text
        // would find none.
        EXPECT_GT(shot.Count(0, 0, WIDTH, HEIGHT, [](const Rgba& p) { return p.r > 150 && p.g < 60; }), 20)
            << "glyphs take the text colour";
    }
}

TEST_P(SdlRenderBackendTest, WrappedTextStaysWithinTheBoxWidth) {
    TextStyle style;
    style.size = 24.0f;
    // As tall as the window, so that the width is the limit under test.
    const Rect box{20.0f, 0.0f, 100.0f, HEIGHT};
    const std::string text = "salt and pepper on fresh bread";
    const Vector2 measured = _backend->MeasureText(text, box.width, style);
    EXPECT_LE(measured.x, box.width);
    // Two font sizes are 48 pixels, more than a single line of size 24 is expected to take, so a
    // taller result means the text has wrapped.
    EXPECT_GT(measured.y, 2.0f * style.size) << "several lines";
    _backend->BeginFrame(WHITE);
    _backend->DrawText(text, box, style);
    const PngImage shot = Shot();
    const int ink = shot.Count(0, 0, WIDTH, HEIGHT, IsDark);
    EXPECT_GT(ink, 100);
    EXPECT_EQ(shot.Count(20, 0, 120, HEIGHT, IsDark), ink);
}

TEST_P(SdlRenderBackendTest, HeadlessLayoutMeasuresTheSameAsTheWindow) {
    NullRenderBackend headless(NullRenderSettings{PANTRYLAB_CONTENT_DIR});
    TextStyle style;
    for (float size : {18.0f, 40.0f}) {
        style.size = size;
        for (const char* text : {"Cook", "A tomato, chopped finely, with basil", "two\nlines"}) {
            // Compared without a tolerance, so that a layout worked out headless fits the window
            // exactly. The texts cover a single word, a longer sentence and an explicit line
            // break.
            EXPECT_EQ(headless.MeasureText(text, 150.0f, style), _backend->MeasureText(text, 150.0f, style))
                << text;
        }
    }
}

TEST_P(SdlRenderBackendTest, ThickLinesCoverTheirWidthAlongEverySegment) {
    const std::array<Vector2, 3> points{Vector2{20.0f, 40.0f}, Vector2{120.0f, 40.0f},
                                        Vector2{120.0f, 140.0f}};
    _backend->BeginFrame(WHITE);
    // A width of 10 reaches 5 pixels to each side: the first segment covers y 35 to 45 and the
    // second x 115 to 125. The probes at y 37 and 43 therefore hit, and those at y 50 and x 135
    // miss.
    _backend->DrawLine(points, 10.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
    const PngImage shot = Shot();
    EXPECT_TRUE(Near(shot.At(70, 40), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(70, 43), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(70, 37), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(70, 50), WHITE_PIXEL));
    EXPECT_TRUE(Near(shot.At(120, 90), RED_PIXEL));
    EXPECT_TRUE(Near(shot.At(123, 44), RED_PIXEL)) << "the corner is joined";
    EXPECT_TRUE(Near(shot.At(135, 90), WHITE_PIXEL));
}

TEST_P(SdlRenderBackendTest, MissingTextureIsInvalidAndReportedOnce) {
    CaptureLogSink capture;
    const TextureHandle missing = _backend->LoadTexture("icons/no_such_icon.png");
    EXPECT_FALSE(missing.Valid());
    EXPECT_FALSE(_backend->LoadTexture("icons/no_such_icon.png").Valid());
    // Two failed loads of the same name give one warning; otherwise a screen asking for the
    // picture in each frame would flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        capture.Contains("Renderer: cannot load texture 'icons/no_such_icon.png'", LogLevel::Warning));

    _backend->BeginFrame(WHITE);
    // An invalid handle draws nothing and does not throw, unlike a handle whose id the backend
    // does not know.
    _backend->DrawImage(missing, Rect{0.0f, 0.0f, WIDTH, HEIGHT}, ImageStyle{});
    EXPECT_EQ(_backend->Stats().drawCalls, 0);
    const PngImage shot = Shot();
    EXPECT_EQ(shot.Count(0, 0, WIDTH, HEIGHT, [](const Rgba& c) { return c != WHITE_PIXEL; }), 0);
}

TEST_P(SdlRenderBackendTest, ScreenshotFailuresAreReported) {
    CaptureLogSink capture;
    // Before the first frame there is nothing to read, and the call answers with false and a
    // warning, not with an exception.
    EXPECT_FALSE(_backend->SaveScreenshot((_folder / "early.png").string()));
    EXPECT_TRUE(capture.Contains("no frame has been drawn yet", LogLevel::Warning));
    _backend->BeginFrame(WHITE);
    // The parent folder does not exist and SaveScreenshot does not create it, so the write fails.
    // The frame stays open all the same, and Present below still ends it normally.
    const std::string unwritable = (_folder / "no_such_folder" / "shot.png").string();
    EXPECT_FALSE(_backend->SaveScreenshot(unwritable));
    EXPECT_TRUE(capture.Contains("cannot write the screenshot '" + unwritable + "'", LogLevel::Warning));
    _backend->Present();
    const std::string afterPresent = (_folder / "after.png").string();
    // After Present the frame can be read only if the backend drew it into a texture of its own,
    // so the result has to match the mode.
    EXPECT_EQ(_backend->SaveScreenshot(afterPresent), GetParam().keepLastFrame);
    if (!GetParam().keepLastFrame) {
        EXPECT_TRUE(capture.Contains("not kept", LogLevel::Warning));
    }
}

TEST(SdlRenderBackendKeptFrame, StaysReadableAfterItWasPresented) {
    Testing::UseOffscreenVideo();
    Testing::TempFolder folder;
    const SdlContext context;
    SdlWindow window(context, WindowSettings{"kept frame", 64, 64});
    SdlRenderSettings settings{PANTRYLAB_CONTENT_DIR};
    settings.keepLastFrame = true;
    SdlRenderBackend backend(window, settings);
    backend.BeginFrame(Color{0.0f, 0.0f, 1.0f, 1.0f});
    backend.FillRect(Rect{0.0f, 0.0f, 8.0f, 8.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
    backend.Present();
    // Presenting swaps buffers; the screenshot still shows the frame, not whatever the window holds.
    const auto file = folder / "after.png";
    ASSERT_TRUE(backend.SaveScreenshot(file.string()));
    const PngImage shot(file);
    EXPECT_TRUE(Near(shot.At(4, 4), RED_PIXEL));
    // One probe lies in the 8 by 8 square and the other on the clear colour, so a blank image
    // fails at least one of them.
    EXPECT_TRUE(Near(shot.At(40, 40), BLUE_PIXEL));
}

// A small screen of the game's kind: a card, icons (one greyed, one half grey), plain rectangles,
// labels, a clipped list, a part-filled bar and a line.
void DrawSampleScreen(IRenderBackend& backend) {
    const TextureHandle apple = backend.LoadTexture("icons/apple.png");
    const TextureHandle bread = backend.LoadTexture("icons/bread.png");
    const TextureHandle card = backend.LoadTexture("ui/panel_card.png");
    // A failed ASSERT leaves only this function, which has to return void for it; the calling test
    // runs on.
    ASSERT_TRUE(apple.Valid() && bread.Valid() && card.Valid());
    ImageStyle sliced;
    // At a scale of 0.4 the borders come out 46 * 0.4 = 18.4 pixels wide, so two of them fit into
    // the card's height of 78.
    sliced.slice = RectOffset{46, 46, 46, 46};
    sliced.sliceScale = 0.4f;
    backend.DrawImage(card, Rect{0.0f, 160.0f, 240.0f, 78.0f}, sliced);
    TextStyle label;
    label.size = 18.0f;
    label.color = Color{0.42f, 0.24f, 0.15f, 1.0f};
    backend.DrawText("Cook these dishes", Rect{10.0f, 200.0f, 220.0f, 30.0f}, label);
    // The cells end at x 228 and y 140, inside this clip, so it cuts none of them. What it adds is
    // a clip change before and after the list, and each change splits the batches.
    backend.PushClip(Rect{0.0f, 0.0f, 240.0f, 150.0f});
    for (int i = 0; i < 6; ++i) {
        // Three columns 76 apart and two rows 70 apart: i = 4 is column 1, row 1, at (86, 80).
        const Rect cell{10.0f + 76.0f * static_cast<float>(i % 3), 10.0f + 70.0f * static_cast<float>(i / 3),
                        66.0f, 60.0f};
        backend.FillRect(cell, Color{0.85f, 0.75f, 0.61f, 1.0f});
        ImageStyle icon;
        icon.greyscale = i == 1 ? 1.0f : (i == 4 ? 0.5f : 0.0f);
        backend.DrawImage(i % 2 == 0 ? apple : bread, Rect{cell.x + 8.0f, cell.y + 8.0f, 44.0f, 44.0f}, icon);
        // The label's box is 20 high from the cell's lower edge and the icon starts 8 above that
        // edge, so they overlap and the label has to stay on top.
        backend.DrawText("x" + std::to_string(i), Rect{cell.x, cell.y, 60.0f, 20.0f}, label);
    }
    backend.PopClip();
    ImageStyle bar;
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.4f;
    bar.tint = Color{0.3f, 0.7f, 0.3f, 1.0f};
    // With a fill of 0.4 the bar covers 88 of its 220 pixels, from x 10 to 98.
    backend.DrawImage(apple, Rect{10.0f, 152.0f, 220.0f, 6.0f}, bar);
    const std::array<Vector2, 3> points{Vector2{20.0f, 20.0f}, Vector2{120.0f, 140.0f},
                                        Vector2{220.0f, 30.0f}};
    // The line is translucent and crosses the cells, so it must be blended after them.
    backend.DrawLine(points, 3.0f, Color{0.2f, 0.2f, 0.8f, 0.8f});
}

// The sample screen drawn with atlas pages and with a texture per picture: the pixels agree, the atlas
// needs far fewer draw calls, and the headless backend counts the same calls as the atlas.
TEST(SdlRenderBackendAtlas, DrawsTheSamePixelsAsSeparateTexturesInFewerCalls) {
    Testing::UseOffscreenVideo();
    Testing::TempFolder folder;
    const SdlContext context;
    SdlWindow window(context, WindowSettings{"atlas", 240, 240});
    auto draw = [&](int pageSize, const std::filesystem::path& shot) {
        SdlRenderSettings settings{PANTRYLAB_CONTENT_DIR};
        settings.atlasPageSize = pageSize;
        // Each run gets a new backend on the shared window, and it is destroyed when the lambda
        // returns, before the next run creates another.
        SdlRenderBackend backend(window, settings);
        backend.BeginFrame(Color{0.96f, 0.91f, 0.84f, 1.0f});
        DrawSampleScreen(backend);
        // Taken before Present, while the frame can be read whether or not the backend keeps it.
        EXPECT_TRUE(backend.SaveScreenshot(shot.string()));
        backend.Present();
        return backend.Stats().drawCalls;
    };
    const int separateCalls = draw(0, folder / "separate.png");
    const int atlasCalls = draw(SdlRenderSettings::DEFAULT_ATLAS_PAGE_SIZE, folder / "atlas.png");
    const PngImage expected(folder / "separate.png");
    const PngImage actual(folder / "atlas.png");
    int different = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            // Counting gives one failure message in place of up to 240 * 240 = 57600, and the
            // tolerance of 2 allows for rounding when the same picture is sampled from a page.
            different += Near(actual.At(x, y), expected.At(x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0) << "pixels that differ between the atlas and separate textures";
    // Everything shares the page: before the clip, inside it, after it.
    EXPECT_EQ(atlasCalls, 3);
    // With three atlas calls the bound is 9, so separate textures must need at least 10.
    EXPECT_GT(separateCalls, 3 * atlasCalls);

    // The output size matches the window, so both backends work with the same drawing area. The
    // clear colour may differ, because only the call counts are compared.
    NullRenderBackend headless(NullRenderSettings{PANTRYLAB_CONTENT_DIR, Vector2Int{240, 240}});
    headless.BeginFrame(Color{});
    DrawSampleScreen(headless);
    headless.Present();
    EXPECT_EQ(headless.Stats().drawCalls, atlasCalls);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderBackendTest,
                         ::testing::Values(Mode{false, false, true}, Mode{false, true, true},
                                           Mode{true, false, true}, Mode{false, false, false}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             // These suffixes must be unique and may not hold spaces or commas, so
                             // the text from PrintTo cannot serve here. Mode{false, true, true}
                             // becomes AcceleratedKeptFrame.
                             return std::string(info.param.software ? "Software" : "Accelerated") +
                                    (info.param.keepLastFrame ? "KeptFrame" : "Direct") +
                                    (info.param.atlas ? "" : "NoAtlas");
                         });

}  // namespace
}  // namespace Platform
