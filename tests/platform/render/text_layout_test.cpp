/*
 * Checks how text is broken into lines and measured, using a real font from the content folder at
 * size 24. Expected widths are measured with that same font, so the cases hold no pixel numbers
 * for single words. The first tests pin the break rules, the block size and the float measure
 * entry point one by one. The last one compares the layout with a slow reference wrapper over many
 * box widths.
 */
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "render_test_support.h"

namespace Platform {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // The layout gives each line as an offset and length into the source text, so the strings are
    // cut back out of `text` here; a wrong offset shows up as a wrong string.
    std::vector<std::string> Lines(const std::string& text, int wrapWidth) {
        const TextBlockLayout& layout = _layout.Layout(_font, text, wrapWidth);
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) {
            lines.push_back(text.substr(line.offset, line.length));
        }
        return lines;
    }
    int Width(const std::string& text) { return _layout.Layout(_font, text, TextLayout::NO_WRAP).width; }

    // The order of these three matters: members are built in declaration order, and both the
    // layout and the font handle are made from `_fonts`.
    FontCache _fonts{PANTRYLAB_CONTENT_DIR};
    TextLayout _layout{_fonts};
    FontHandle _font = _fonts.Get("", 24.0f);
};

TEST_F(TextLayoutTest, BreaksAtNewlinesAndBetweenWordsThatDoNotFit) {
    ASSERT_TRUE(_font.Valid());
    // The exact fit is the boundary under test: at this width "one two" stays on one line, and one
    // pixel less splits it.
    const int oneTwo = Width("one two");
    using Lines_ = std::vector<std::string>;
    struct Case {
        std::string text;
        int wrapWidth;
        Lines_ expected;
    };
    // An empty line between two newlines is kept as a line, while an empty text gives no lines at
    // all. Leading spaces stay in the line.
    const std::vector<Case> cases{
        {"one two three", oneTwo, {"one two", "three"}},
        {"one two three", oneTwo - 1, {"one", "two", "three"}},
        {"one two three", TextLayout::NO_WRAP, {"one two three"}},
        {"one\ntwo three", TextLayout::NO_WRAP, {"one", "two three"}},
        {"one\n\ntwo", oneTwo, {"one", "", "two"}},
        // Spaces at a wrap are dropped; trailing spaces do not widen a line.
        {"one   two   ", Width("one") + 1, {"one", "two"}},
        // A word wider than the box stays whole on its own line.
        {"a pressurecooker b", Width("pressure"), {"a", "pressurecooker", "b"}},
        {"  indented", TextLayout::NO_WRAP, {"  indented"}},
        {"", oneTwo, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.wrapWidth), c.expected) << '"' << c.text << "\" at " << c.wrapWidth;
    }
}

TEST_F(TextLayoutTest, BlockSizeIsTheWidestLineAndTheLineCount) {
    // Held by value, so each result stands on its own while further texts are laid out.
    const TextBlockLayout single = _layout.Layout(_font, "tea", TextLayout::NO_WRAP);
    const TextBlockLayout three = _layout.Layout(_font, "tea\nhot chocolate\nmilk", TextLayout::NO_WRAP);
    EXPECT_EQ(single.height, _fonts.Height(_font));
    // Only the steps between lines use the line skip; the last line adds its full height. Three
    // lines are therefore two skips and one height.
    EXPECT_EQ(three.height, 2 * _fonts.LineSkip(_font) + _fonts.Height(_font));
    EXPECT_EQ(three.width, Width("hot chocolate"));
    EXPECT_EQ(_layout.Measure("", 100.0f, TextStyle{}), (Vector2{0.0f, 0.0f}));
}

TEST_F(TextLayoutTest, MeasureWrapsOnlyWhenTheStyleSays) {
    TextStyle style;
    style.size = 24.0f;
    // At the width of "one two" the word "three" moves to a second line, which gives one skip plus
    // one height below.
    const Vector2 wrapped = _layout.Measure("one two three", static_cast<float>(Width("one two")), style);
    style.wrap = false;
    const Vector2 unwrapped = _layout.Measure("one two three", static_cast<float>(Width("one two")), style);
    EXPECT_EQ(wrapped.y, static_cast<float>(_fonts.LineSkip(_font) + _fonts.Height(_font)));
    EXPECT_EQ(unwrapped, (Vector2{static_cast<float>(Width("one two three")),
                                  static_cast<float>(_fonts.Height(_font))}));
    // A box a hair narrower than a line, as float layout produces, still holds it.
    style.wrap = true;
    EXPECT_EQ(_layout.Measure("one two", static_cast<float>(Width("one two")) - 0.001f, style).y,
              static_cast<float>(_fonts.Height(_font)));
}

// The rule the layout keeps, measured the slow way: a line takes the next word while the text from the
// line's start to that word's end fits the width.
std::vector<std::string> WrapByPrefixes(FontCache& fonts, const FontHandle& font, const std::string& text,
                                        int wrapWidth) {
    // Asks the font cache directly instead of TextLayout, so the expected breaks do not depend on
    // the code under test.
    auto width = [&](const std::string& part) { return fonts.TextWidth(font, part); };
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t begin = text.find_first_not_of(' ', at);
        // Only spaces are left, so there is no further word.
        if (begin == std::string::npos) {
            break;
        }
        // `find` gives npos for the last word; taking the smaller value turns that into the end of
        // the text, which also ends the loop.
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        at = end;
    }
    // Words are joined again with one space and newlines are not treated as breaks, so this
    // matches the layout only for texts with single spaces and no newline, such as those below.
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        // The joined text is measured as a whole, because the widths of its parts need not add up
        // to it. The check for an empty line lets a word wider than the box stand alone instead of
        // pushing an empty line first.
        if (!line.empty() && width(line + " " + word) > wrapWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
    return lines;
}

TEST_F(TextLayoutTest, WrapsExactlyWhereMeasuringEveryLongerLineWould) {
    const std::vector<std::string> texts{
        "Cook every dish on the list to finish the level and open the next one",
        "Mix flour, eggs and milk into a smooth batter; fry thin crêpes in butter",
        "A waffle iron makes waffles of batter, and a toaster makes toast of bread",
        "office affluent fjord ~ Ångström naïve café",
    };
    for (const std::string& text : texts) {
        for (int wrapWidth = 60; wrapWidth <= 700; wrapWidth += 7) {
            EXPECT_EQ(Lines(text, wrapWidth), WrapByPrefixes(_fonts, _font, text, wrapWidth))
                << '"' << text << "\" at " << wrapWidth;
            // A line's stored width must equal what its own text measures without wrapping, so a
            // dropped space at the break may not be counted in it.
            for (const TextLine& line : _layout.Layout(_font, text, wrapWidth).lines) {
                EXPECT_EQ(line.width, Width(text.substr(line.offset, line.length)));
            }
        }
    }
}

}  // namespace
}  // namespace Platform
