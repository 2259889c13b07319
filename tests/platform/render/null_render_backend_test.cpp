/*
 * Checks the render backend that draws no pixels but still loads texture sizes, keeps frame
 * statistics and follows output resizes. A frame runs from BeginFrame through the drawing calls to
 * Present, and Stats reports what was drawn, what was culled and how many draw calls it would
 * take. The fixture writes its own image files to a temporary folder, so sizes and failures do not
 * depend on bundled content.
 */
#include "platform/render/null_render_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "platform/core/log.h"
#include "platform/render/atlas_packer.h"
#include "render_test_support.h"

namespace Platform {
namespace {

class NullRenderBackendTest : public ::testing::Test {
protected:
    NullRenderBackendTest() {
        // The sides differ, so swapping width and height would show.
        Testing::WritePng(_folder / "wide.png", 7, 3, [](int, int) { return Testing::Rgba{1, 2, 3, 255}; });
        // One pixel wider than the largest picture the atlas takes, which gives it a texture of
        // its own.
        Testing::WritePng(_folder / "banner.png", AtlasPacker::MAX_PICTURE_SIDE + 1, 2, [](int, int) {
            return Testing::Rgba{1, 2, 3, 255};
        });
        // Named like a PNG but without PNG content, so the file opens and the failure comes from
        // reading it.
        std::ofstream(_folder / "fake.png") << "this is not an image at all";
    }

    Testing::TempFolder _folder;
    NullRenderBackend _backend{NullRenderSettings{PANTRYLAB_CONTENT_DIR, Vector2Int{300, 200}}};
};

TEST_F(NullRenderBackendTest, TexturesGetTheSizeTheirPngDeclares) {
    const TextureHandle wide = _backend.LoadTexture((_folder / "wide.png").string());
    ASSERT_TRUE(wide.Valid());
    EXPECT_EQ(wide.width, 7);
    EXPECT_EQ(wide.height, 3);
    // Loading the same path again must return an equal handle, not a second texture.
    EXPECT_EQ(_backend.LoadTexture((_folder / "wide.png").string()), wide);
    const TextureHandle icon = _backend.LoadTexture("icons/tomato.png");
    // The icon is checked only if it can be loaded, so the test also passes without that file.
    if (icon.Valid()) {  // the bundled icons are square
        EXPECT_EQ(icon.width, icon.height);
        EXPECT_NE(icon.id, wide.id);
    }
}

TEST_F(NullRenderBackendTest, UnreadableTexturesAreInvalidWithOneWarningEach) {
    CaptureLogSink capture;
    struct Case {
        std::string path;
        const char* reason;
    };
    const std::array<Case, 2> cases{{
        {(_folder / "missing.png").string(), "cannot open the file"},
        {(_folder / "fake.png").string(), "not a PNG file"},
    }};
    for (const Case& c : cases) {
        EXPECT_FALSE(_backend.LoadTexture(c.path).Valid()) << c.path;
        // The second attempt must fail as well but log nothing more: four loads end in two
        // warnings.
        EXPECT_FALSE(_backend.LoadTexture(c.path).Valid()) << c.path;
        EXPECT_TRUE(capture.Contains("Renderer: cannot load texture '" + c.path + "'", LogLevel::Warning));
        EXPECT_TRUE(capture.Contains(c.reason, LogLevel::Warning)) << c.path;
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

// Small pictures, rectangles, lines and text share the atlas page and batch into one call until a clip
// changes or a large picture (a texture of its own) comes between.
TEST_F(NullRenderBackendTest, CountsTheDrawCallsOfEachFrameAsTheRealBackendWould) {
    const TextureHandle wide = _backend.LoadTexture((_folder / "wide.png").string());
    const TextureHandle banner = _backend.LoadTexture((_folder / "banner.png").string());
    _backend.BeginFrame(Color{});
    ImageStyle halfGrey;
    halfGrey.greyscale = 0.5f;
    ImageStyle transparent;
    // Full transparency leaves nothing to see, so this image counts as culled and not as drawn.
    transparent.tint.a = 0.0f;
    _backend.DrawImage(wide, Rect{0.0f, 0.0f, 10.0f, 10.0f}, ImageStyle{});
    // Half grey needs both a colour and a grey version, but for a small picture both lie on the
    // page, so the batch is not broken.
    _backend.DrawImage(wide, Rect{0.0f, 0.0f, 10.0f, 10.0f}, halfGrey);  // colour + grey
    _backend.DrawImage(wide, Rect{0.0f, 0.0f, 10.0f, 10.0f}, transparent);
    _backend.DrawImage(wide, Rect{400.0f, 0.0f, 10.0f, 10.0f}, ImageStyle{});    // off the output
    _backend.DrawImage(banner, Rect{0.0f, 0.0f, 100.0f, 100.0f}, ImageStyle{});  // a texture of its own
    // The colour part continues the batch of the banner before it; the grey part is another
    // texture and starts a new call.
    _backend.DrawImage(banner, Rect{0.0f, 0.0f, 100.0f, 100.0f}, halfGrey);      // its colour, then its grey
    // Back on the page after the banner, which costs a new call although the page was used before.
    _backend.DrawImage(wide, Rect{0.0f, 0.0f, 10.0f, 10.0f}, ImageStyle{});
    // A clip change ends the batch even though the texture stays the same; PopClip does so again
    // before the line.
    _backend.PushClip(Rect{0.0f, 0.0f, 50.0f, 50.0f});
    _backend.FillRect(Rect{60.0f, 60.0f, 10.0f, 10.0f}, Color{});  // outside the clip
    _backend.FillRect(Rect{10.0f, 10.0f, 10.0f, 10.0f}, Color{});
    _backend.DrawText("Soup", Rect{0.0f, 0.0f, 50.0f, 50.0f}, TextStyle{});
    _backend.PopClip();
    const std::array<Vector2, 2> line{Vector2{0.0f, 0.0f}, Vector2{100.0f, 100.0f}};
    _backend.DrawLine(line, 3.0f, Color{});
    const RenderStats stats = _backend.Stats();
    // Of the seven images, the transparent one and the one off the output are culled, which leaves
    // 5. With the rectangle outside the clip, that makes 3 culled.
    EXPECT_EQ(stats.images, 5);
    EXPECT_EQ(stats.rects, 1);
    EXPECT_EQ(stats.texts, 1);
    EXPECT_EQ(stats.lines, 1);
    // page | the banner twice | the banner's grey | page | page inside the clip | page after it
    EXPECT_EQ(stats.drawCalls, 6);
    EXPECT_EQ(stats.culled, 3);
    EXPECT_EQ(stats.clipPushes, 1);
    _backend.Present();
    _backend.BeginFrame(Color{});
    // BeginFrame resets the figures of the frame, while the number of presented frames carries on.
    EXPECT_EQ(_backend.Stats().drawCalls, 0);
    EXPECT_EQ(_backend.Stats().framesPresented, 1);
    _backend.Present();
}

TEST_F(NullRenderBackendTest, HasNoScreenshotToGive) {
    CaptureLogSink capture;
    _backend.BeginFrame(Color{});
    _backend.Present();
    // A frame has been presented, so the refusal is not for want of one. It returns false, logs a
    // warning and leaves no file behind.
    EXPECT_FALSE(_backend.SaveScreenshot((_folder / "shot.png").string()));
    EXPECT_TRUE(capture.Contains("headless renderer draws no pixels", LogLevel::Warning));
    EXPECT_FALSE(std::filesystem::exists(_folder / "shot.png"));
}

TEST_F(NullRenderBackendTest, OutputSizeFollowsResizes) {
    EXPECT_EQ(_backend.OutputSize(), (Vector2Int{300, 200}));
    _backend.SetOutputSize(Vector2Int{1080, 1920});
    EXPECT_EQ(_backend.OutputSize(), (Vector2Int{1080, 1920}));
    // One side of zero is enough for the size to be refused.
    EXPECT_THROW(_backend.SetOutputSize(Vector2Int{0, 10}), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
