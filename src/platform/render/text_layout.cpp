#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {

std::size_t TextLayout::KeyHash::operator()(const KeyView& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    // Mixed in 64 bits, so the font's bits survive where std::size_t is 32 bits wide.
    const std::uint64_t extra = (static_cast<std::uint64_t>(key.font) << 32) +
                                static_cast<std::uint64_t>(key.wrapWidth + 1) + 0x9e3779b97f4a7c15ull;
    hash ^= static_cast<std::size_t>(extra ^ (extra >> 32)) + (hash << 6) + (hash >> 2);
    return hash;
}

TextLayout::TextLayout(FontCache& fonts, std::size_t capacity)
    : _fonts(fonts), _cache(capacity), _chunkWidths(CHUNK_CAPACITY) {}

int TextLayout::WrapWidthFor(float maxWidth, bool wrap) {
    if (!wrap || !std::isfinite(maxWidth)) {
        return NO_WRAP;
    }
    // A box laid out at 99.9999 pixels is meant to hold what fits in 100.
    return std::max(0, static_cast<int>(std::floor(maxWidth + 0.01f)));
}

Vector2 TextLayout::Measure(std::string_view text, float maxWidth, const TextStyle& style) {
    const FontHandle font = _fonts.Get(style.font, style.size);
    const TextBlockLayout& layout = Layout(font, text, WrapWidthFor(maxWidth, style.wrap));
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

const TextBlockLayout& TextLayout::Layout(const FontHandle& font, std::string_view text, int wrapWidth) {
    if (!font.Valid() || text.empty()) {
        return _empty;
    }
    if (const TextBlockLayout* cached = _cache.Find(KeyView{font.id, wrapWidth, text})) {
        return *cached;
    }
    TextBlockLayout layout;
    layout.lineSkip = _fonts.LineSkip(font);
    layout.lineHeight = _fonts.Height(font);
    std::size_t begin = 0;
    while (true) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        BreakParagraph(font, text, begin, end, wrapWidth, layout.lines);
        if (newline == std::string_view::npos) {
            break;
        }
        begin = newline + 1;
    }
    for (const TextLine& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + layout.lineHeight;
    return _cache.Insert(Key{font.id, wrapWidth, std::string(text)}, std::move(layout));
}

// Words are measured once each (with the spaces before them) and a line's width is first estimated as
// the sum of its words'. Glyph overhangs and kerning make the sum differ a little from the line measured
// whole, so a word whose estimate lands near the edge is settled by measuring the line exactly: the
// wrapping is the same as measuring every longer line, at a fraction of the cost.
void TextLayout::BreakParagraph(const FontHandle& font, std::string_view text, std::size_t begin,
                                std::size_t end, int wrapWidth, std::vector<TextLine>& lines) {
    auto contentEnd = [&](std::size_t from) {
        while (from > begin && text[from - 1] == ' ') {
            --from;
        }
        return from;
    };
    const int whole = Width(font, text, begin, contentEnd(end));
    if (wrapWidth == NO_WRAP || whole <= wrapWidth) {
        const std::size_t last = contentEnd(end);
        lines.push_back(TextLine{begin, last - begin, whole});
        return;
    }
    // How far one word boundary may move the sum away from the measured line.
    const int slackPerWord = std::max(2, _fonts.Height(font) / 4);
    std::size_t lineBegin = begin;
    std::size_t lineEnd = begin;  // end of the last word that fits the current line
    int lineWidth = 0;            // exact, or an estimate off by at most `words` * slackPerWord
    int estimatedWords = 0;
    bool lineHasWord = false;
    bool lineWidthExact = true;
    auto endLine = [&] {
        const int width = lineWidthExact ? lineWidth : Width(font, text, lineBegin, lineEnd);
        lines.push_back(TextLine{lineBegin, lineEnd - lineBegin, width});
    };
    std::size_t cursor = begin;
    while (true) {
        std::size_t wordBegin = cursor;
        while (wordBegin < end && text[wordBegin] == ' ') {
            ++wordBegin;
        }
        if (wordBegin == end) {
            break;
        }
        std::size_t wordEnd = wordBegin;
        while (wordEnd < end && text[wordEnd] != ' ') {
            ++wordEnd;
        }
        cursor = wordEnd;
        if (!lineHasWord) {
            lineWidth = ChunkWidth(font, text.substr(lineBegin, wordEnd - lineBegin));
            lineEnd = wordEnd;
            lineHasWord = true;
            lineWidthExact = true;
            estimatedWords = 0;
            continue;
        }
        const int estimate = lineWidth + ChunkWidth(font, text.substr(lineEnd, wordEnd - lineEnd));
        const int slack = (estimatedWords + 1) * slackPerWord;
        bool fits = estimate <= wrapWidth - slack;
        bool exact = false;
        int width = estimate;
        if (!fits && estimate <= wrapWidth + slack) {
            width = Width(font, text, lineBegin, wordEnd);
            fits = width <= wrapWidth;
            exact = true;
        }
        if (fits) {
            lineEnd = wordEnd;
            lineWidth = width;
            lineWidthExact = exact;
            estimatedWords = exact ? 0 : estimatedWords + 1;
            continue;
        }
        endLine();
        lineBegin = wordBegin;
        lineEnd = wordBegin;
        lineHasWord = false;
        cursor = wordBegin;
    }
    endLine();
}

int TextLayout::ChunkWidth(const FontHandle& font, std::string_view chunk) {
    if (const int* cached = _chunkWidths.Find(KeyView{font.id, 0, chunk})) {
        return *cached;
    }
    const int width = Width(font, chunk, 0, chunk.size());
    return _chunkWidths.Insert(Key{font.id, 0, std::string(chunk)}, width);
}

int TextLayout::Width(const FontHandle& font, std::string_view text, std::size_t begin, std::size_t end) {
    if (end <= begin) {
        return 0;
    }
    _scratch.assign(text.substr(begin, end - begin));
    return _fonts.TextWidth(font, _scratch);
}

}  // namespace Platform
