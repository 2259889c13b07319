/*
 * Checks the font cache together with the text layout that measures through it. Get turns a path
 * and a size into a handle; an empty path stands for the default font, and sizes round to whole
 * pixels. Several sizes of one file must not disturb each other, however their uses alternate. A
 * font that cannot be opened gives way to the default one, and without a default the handles are
 * invalid and text measures as zero.
 */
#include "platform/render/font_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/text_layout.h"
#include "render_test_support.h"

namespace Platform {
namespace {

// Everything a size shows of itself: its line metrics, text widths, a wrapped block and a rendered line.
std::vector<int> Figures(FontCache& fonts, TextLayout& layout, const FontHandle& font) {
    // Gathers figures from different calls into one vector, so a single comparison notices if any
    // of them used another size's settings.
    const std::string line = "Chopped tomato";
    const TextBlockLayout& block =
        layout.Layout(font, "Mix ingredients and cook every dish of the level", 240);
    SdlSurfacePtr rendered = fonts.RenderBlended(font, line, SDL_Color{255, 255, 255, 255});
    // A failed rendering gives -1 for both sides, which no real surface has, instead of
    // dereferencing null.
    return {fonts.LineSkip(font),
            fonts.Height(font),
            fonts.TextWidth(font, line),
            fonts.TextWidth(font, "Let's cook!"),
            block.width,
            block.height,
            static_cast<int>(block.lines.size()),
            rendered ? rendered->w : -1,
            rendered ? rendered->h : -1};
}

TEST(FontCache, SizesOfOneFileMeasureAndRenderAsIfEachHadTheFileToItself) {
    // Builds a new cache for each call, so the reference figures come from a size that shared its
    // file with no other.
    auto alone = [](float size) {
        FontCache fonts(PANTRYLAB_CONTENT_DIR);
        TextLayout layout(fonts);
        return Figures(fonts, layout, fonts.Get("", size));
    };
    const std::vector<int> smallAlone = alone(15.0f);
    const std::vector<int> largeAlone = alone(60.0f);
    // If both sizes gave the same figures, mixing them up below would go unnoticed.
    ASSERT_NE(smallAlone, largeAlone);

    FontCache fonts(PANTRYLAB_CONTENT_DIR);
    TextLayout layout(fonts);
    const FontHandle small = fonts.Get("", 15.0f);
    const FontHandle large = fonts.Get("", 60.0f);
    ASSERT_NE(small.id, large.id);
    // Back and forth, so that a size that is set once but not again shows as well as one never set.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Figures(fonts, layout, large), largeAlone) << "round " << round;
        EXPECT_EQ(Figures(fonts, layout, small), smallAlone) << "round " << round;
    }
}

TEST(FontCache, FallsBackToTheDefaultFontWithOneWarning) {
    // Set up before the cache, so that it catches whatever the calls below log.
    CaptureLogSink capture;
    FontCache fonts(PANTRYLAB_CONTENT_DIR);
    const FontHandle fallback = fonts.Get("fonts/NoSuchFont.ttf", 20.0f);
    EXPECT_EQ(fallback.id, fonts.Get("", 20.0f).id);
    EXPECT_EQ(fonts.Get("fonts/NoSuchFont.ttf", 20.0f).id, fallback.id);
    // A second size of the same missing file also falls back, yet the count below stays at 1: the
    // warning is given per file, not per size or per call.
    EXPECT_EQ(fonts.Get("fonts/NoSuchFont.ttf", 30.0f).id, fonts.Get("", 30.0f).id);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Renderer: cannot open font 'fonts/NoSuchFont.ttf'", LogLevel::Warning));
    // A font that does exist must get a handle of its own; otherwise the equal ids above would
    // prove nothing.
    EXPECT_NE(fonts.Get("fonts/Quicksand-Regular.ttf", 20.0f).id, fallback.id);
    // Rounds to 21 and so differs from the handle for 20, while 20.4 below rounds to 20 and shares
    // it.
    EXPECT_NE(fonts.Get("", 21.4f).id, fallback.id);
    EXPECT_EQ(fonts.Get("", 20.4f).id, fallback.id) << "sizes round to whole pixels";
}

TEST(FontCache, WithoutTheDefaultFontTextMeasuresEmptyAndOneErrorIsLogged) {
    CaptureLogSink capture;
    // A content folder with no fonts in it, so even the default cannot be opened.
    Testing::TempFolder emptyContent;
    FontCache fonts(emptyContent.Root());
    TextLayout layout(fonts);
    EXPECT_EQ(layout.Measure("Soup", 100.0f, TextStyle{}), (Vector2{0.0f, 0.0f}));
    TextStyle larger;
    // Asks for the default at a second size, to show that its absence is logged once and not again
    // for each size.
    larger.size = 30.0f;
    EXPECT_EQ(layout.Measure("Soup", 100.0f, larger), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("cannot open font 'fonts/Quicksand-Bold.ttf'", LogLevel::Error));
    EXPECT_FALSE(fonts.Get("", 30.0f).Valid());
    // An invalid handle is accepted here and yields no surface.
    EXPECT_EQ(fonts.RenderBlended(fonts.Get("", 30.0f), "Soup", SDL_Color{255, 255, 255, 255}), nullptr);
}

}  // namespace
}  // namespace Platform
