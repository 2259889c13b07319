#pragma once

#include <optional>
#include <vector>

namespace Platform {

// A place on an atlas page in pixels (origin at the page's top-left), without its padding.
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Packs rectangles onto one square page in shelves: pictures, which stay for the run, from the top
// down; text blocks, which come and go, from the bottom up, so that the text side can be emptied on
// its own when it runs out of room. Pictures never take the last TextReserve() rows, so that text
// blocks always find room on an emptied text side. Every rectangle keeps PADDING pixels free around
// it, for a copy of its border that stops linear filtering at its edges from reading a neighbour.
class AtlasPacker {
public:
    static constexpr int PADDING = 1;
    // What goes onto a page, in every backend: pictures no larger than this on either side (larger
    // ones keep a texture of their own), and text blocks no taller than this.
    static constexpr int MAX_PICTURE_SIDE = 640;
    static constexpr int MAX_TEXT_HEIGHT = 256;
    enum class Side { Pictures, Texts };

    // Throws std::invalid_argument for a size below 2 * PADDING + 1.
    explicit AtlasPacker(int size);

    // Room for a width x height rectangle on the given side, or nothing when the page is full there
    // (or the rectangle is empty or larger than the page).
    std::optional<AtlasRegion> Allocate(int width, int height, Side side);
    // Frees every text block at once; the pictures stay where they are.
    void ClearTexts();
    // Whether any text block is on the page.
    bool HoldsTexts() const { return !_textShelves.empty(); }

    int Size() const { return _size; }
    // Rows at the bottom that only text blocks use: an eighth of the page, room for a screen of labels.
    int TextReserve() const { return _size / 8; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    std::optional<AtlasRegion> PlaceOnShelf(std::vector<Shelf>& shelves, int width, int height);

    int _size;
    std::vector<Shelf> _pictureShelves;
    std::vector<Shelf> _textShelves;
    // Rows [0, _picturesEnd) belong to picture shelves, rows [_textsBegin, _size) to text shelves.
    int _picturesEnd = 0;
    int _textsBegin;
};

}  // namespace Platform
