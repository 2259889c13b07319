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
// with a small white square that plain rectangles and lines are drawn with, so they batch too. Pictures
// open a new page when the others are full; text blocks take the room the pictures leave on any page
// and are all dropped at once when every page runs out of room for them (see AtlasPacker).
class SdlTextureAtlas {
public:
    // `pageSize` 0 turns the atlas off: Place finds no room and White is an untextured placement.
    SdlTextureAtlas(SDL_Renderer* renderer, int pageSize);
    SdlTextureAtlas(const SdlTextureAtlas&) = delete;
    SdlTextureAtlas& operator=(const SdlTextureAtlas&) = delete;

    // Copies the surface onto a page (with its border repeated around it) and returns where it went, or
    // nothing when it is too large or, for a text block, no page has room left for it.
    std::optional<TexturePlacement> Place(SDL_Surface& surface, AtlasPacker::Side side);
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
