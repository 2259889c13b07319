/*
 * Packs padded rectangles into a square page using shelves, rows filled from left to right.
 * Picture shelves stack towards higher y and text shelves come back from the far edge, so both
 * share the gap between them. Space is not returned piece by piece; only the texts can be dropped,
 * all together.
 */
#include "platform/render/atlas_packer.h"

#include <stdexcept>
#include <string>

namespace Platform {

AtlasPacker::AtlasPacker(int size) : _size(size), _textsBegin(size) {
    if (size < 2 * PADDING + 1) {
        throw std::invalid_argument("AtlasPacker: a page of " + std::to_string(size) +
                                    " pixels holds nothing; give at least " +
                                    std::to_string(2 * PADDING + 1));
    }
}

std::optional<AtlasRegion> AtlasPacker::PlaceOnShelf(std::vector<Shelf>& shelves, int width, int height) {
    // The lowest shelf that takes it, so short rectangles do not use up tall shelves.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        // The strict comparison keeps the earliest shelf among equally low ones.
        if (shelf.height >= height && _size - shelf.used >= width &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // The region excludes the padding, but the shelf advances by the full width. With a padding of
    // 1, a 5 by 4 rectangle on a shelf at y 0 with 10 used gives {11, 1, 5, 4} and leaves 17 used.
    const AtlasRegion region{best->used + PADDING, best->y + PADDING, width - 2 * PADDING,
                             height - 2 * PADDING};
    best->used += width;
    return region;
}

std::optional<AtlasRegion> AtlasPacker::Allocate(int width, int height, Side side) {
    const int paddedWidth = width + 2 * PADDING;
    const int paddedHeight = height + 2 * PADDING;
    if (width <= 0 || height <= 0 || paddedWidth > _size || paddedHeight > _size) {
        return std::nullopt;
    }
    std::vector<Shelf>& shelves = side == Side::Pictures ? _pictureShelves : _textShelves;
    if (auto region = PlaceOnShelf(shelves, paddedWidth, paddedHeight)) {
        return region;
    }
    // Pictures must also stay out of the text reserve, while texts may take the whole gap. With
    // size 100, a reserve of 20 and pictures ending at 70, a padded height of 12 is refused, since
    // 82 exceeds 80.
    if (_textsBegin - _picturesEnd < paddedHeight ||
        (side == Side::Pictures && _picturesEnd + paddedHeight > _size - TextReserve())) {
        return std::nullopt;
    }
    if (side == Side::Pictures) {
        shelves.push_back(Shelf{_picturesEnd, paddedHeight, 0});
        _picturesEnd += paddedHeight;
    } else {
        _textsBegin -= paddedHeight;
        shelves.push_back(Shelf{_textsBegin, paddedHeight, 0});
    }
    // Cannot fail: the new shelf is empty, exactly high enough, and the width was checked against
    // the page.
    return PlaceOnShelf(shelves, paddedWidth, paddedHeight);
}

// Regions handed out for texts become invalid here, since later allocations can overlap them;
// pictures keep theirs.
void AtlasPacker::ClearTexts() {
    _textShelves.clear();
    _textsBegin = _size;
}

}  // namespace Platform
