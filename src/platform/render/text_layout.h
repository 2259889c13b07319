#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/font_cache.h"
#include "platform/render/lru_cache.h"
#include "platform/render/render_backend.h"

namespace Platform {

// One line of laid-out text: a byte range of the text and its width in pixels.
struct TextLine {
    std::size_t offset = 0;
    std::size_t length = 0;
    int width = 0;
};

// Text broken into lines for one font and box width. Lines are lineSkip apart; the block is as wide
// as its widest line and `height` tall ((lines - 1) * lineSkip + the font's height).
struct TextBlockLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
    int lineSkip = 0;
    int lineHeight = 0;
};

// Breaks text into lines: at every '\n' and, when wrapping, between words so that each line fits the
// width (a single word wider than the box stays whole on its own line). Spaces at a wrap are dropped.
// Each word is measured once (and kept for later texts); a line is measured whole only where the sum of
// its words' widths comes close to the box's width, and once when it is done.
// Results are cached; the same layout serves drawing and measuring, with or without a window.
class TextLayout {
public:
    static constexpr int NO_WRAP = -1;
    static constexpr std::size_t DEFAULT_CAPACITY = 1024;
    // Words kept with their widths.
    static constexpr std::size_t CHUNK_CAPACITY = 4096;

    explicit TextLayout(FontCache& fonts, std::size_t capacity = DEFAULT_CAPACITY);

    // The lines of `text` in `font`, wrapped at `wrapWidth` pixels (NO_WRAP: only at '\n'). The
    // reference stays valid until the next call. An invalid font gives an empty layout.
    const TextBlockLayout& Layout(const FontHandle& font, std::string_view text, int wrapWidth);

    // Wrap width in whole pixels for a box `maxWidth` wide, as DrawText and MeasureText use it.
    static int WrapWidthFor(float maxWidth, bool wrap);

    // Size of the text laid out as IRenderBackend::MeasureText describes.
    Vector2 Measure(std::string_view text, float maxWidth, const TextStyle& style);

    FontCache& Fonts() { return _fonts; }

private:
    struct Key {
        std::uint32_t font = 0;
        int wrapWidth = 0;
        std::string text;
    };
    struct KeyView {
        std::uint32_t font = 0;
        int wrapWidth = 0;
        std::string_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const {
            return (*this)(KeyView{key.font, key.wrapWidth, key.text});
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& left, const B& right) const {
            return left.font == right.font && left.wrapWidth == right.wrapWidth &&
                   std::string_view(left.text) == std::string_view(right.text);
        }
    };

    void BreakParagraph(const FontHandle& font, std::string_view text, std::size_t begin, std::size_t end,
                        int wrapWidth, std::vector<TextLine>& lines);
    int Width(const FontHandle& font, std::string_view text, std::size_t begin, std::size_t end);
    // Width of a word with the spaces before it, measured once per font.
    int ChunkWidth(const FontHandle& font, std::string_view chunk);

    FontCache& _fonts;
    LruCache<Key, TextBlockLayout, KeyHash, KeyEqual> _cache;
    LruCache<Key, int, KeyHash, KeyEqual> _chunkWidths;
    TextBlockLayout _empty;
    std::string _scratch;
};

}  // namespace Platform
