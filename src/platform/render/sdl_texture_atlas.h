#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/render/atlas_packer.h"
#include "platform/render/sdl_handles.h"

namespace Platform {

// Where a picture's pixels are: a texture and the part of it, as texture fractions (v = 0 at the top).
struct TexturePlacement {
    SDL_Texture* texture = nullptr;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// Square atlas pages of one renderer, filled at load time: small pictures (icons, effects, marks) and
// rendered text blocks share a page, so that a screen of them is drawn in a few calls. Each page starts
// with a small white square that plain rectangles and lines are drawn with, so they batch too. Text
// blocks take the room the pictures leave on any page and are all dropped at once when they run out of
// it (see AtlasPacker); a picture that finds no room has them dropped too before it opens a new page.
class SdlTextureAtlas {
public:
    // `pageSize` 0 turns the atlas off: Place finds no room and White is an untextured placement.
    SdlTextureAtlas(SDL_Renderer* renderer, int pageSize);
    SdlTextureAtlas(const SdlTextureAtlas&) = delete;
    SdlTextureAtlas& operator=(const SdlTextureAtlas&) = delete;

    // Copies the surface onto a page that has room for it (with its border repeated around it) and
    // returns where it went, or nothing when it is too large or no page has room left on its side.
    // Opens the first page; never a further one.
    std::optional<TexturePlacement> Place(SDL_Surface& surface, AtlasPacker::Side side);
    // Opens a page for a picture that found no room with Place; nothing when it is too large for a page
    // or no page can be made.
    std::optional<TexturePlacement> PlaceOnNewPage(SDL_Surface& picture);
    // Whether a picture of this size goes onto pages at all (larger ones keep a texture of their own).
    bool TakesPicture(const SDL_Surface& picture) const;
    // Whether any page holds text blocks.
    bool HoldsTexts() const;
    // Forgets every text block; their placements must not be drawn any more.
    void ClearTexts();
    // A placement whose texels are opaque white: the white square of the page `batching` is (so a
    // rectangle does not break the batch), or of the first page.
    TexturePlacement White(const SDL_Texture* batching);

    // Bytes of texture memory the pages take.
    std::size_t Bytes() const;

private:
    struct Page {
        SdlTexturePtr texture;
        AtlasPacker packer;
        TexturePlacement white;
    };
    Page* AddPage();
    std::optional<TexturePlacement> PlaceOn(Page& page, SDL_Surface& surface, AtlasPacker::Side side);

    SDL_Renderer* _renderer;
    int _pageSize;
    std::vector<Page> _pages;
    bool _failed = false;
};

}  // namespace Platform
