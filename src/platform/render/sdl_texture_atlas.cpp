/*
 * Packs small surfaces onto shared square textures and hands back texture fractions, so that
 * pictures, text blocks and plain shapes can be drawn from the same texture. A surface gets a
 * region from a page's packer, is widened by a border of its own edge pixels and is then copied
 * into the page. Pages open lazily, on the first request for a place or for white. Growing the
 * page list leaves earlier placements valid, as they hold the SDL texture and not the page.
 */
#include "platform/render/sdl_texture_atlas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace Platform {
namespace {

// Pages and the surfaces copied onto them share this format, because SDL_UpdateTexture copies raw
// pixels without converting them.
constexpr Uint32 PAGE_FORMAT = SDL_PIXELFORMAT_ARGB8888;
constexpr int WHITE_SIDE = 4;

// The surface with its outermost rows and columns repeated PADDING times around it.
SdlSurfacePtr Padded(SDL_Surface& source) {
    // Linear filtering at a picture's edge also reads the texels next to it. The repeated border
    // makes those the picture's own colours instead of a neighbour's.
    constexpr int P = AtlasPacker::PADDING;
    SdlSurfacePtr converted(SDL_ConvertSurfaceFormat(&source, PAGE_FORMAT, 0));
    if (!converted) {
        return nullptr;
    }
    const int w = converted->w;
    const int h = converted->h;
    SdlSurfacePtr padded(SDL_CreateRGBSurfaceWithFormat(0, w + 2 * P, h + 2 * P, 32, PAGE_FORMAT));
    if (!padded) {
        return nullptr;
    }
    // Without this, blending onto the zeroed target would darken translucent pixels: white at
    // alpha 128 would arrive as grey 128. NONE copies colour and alpha as they are.
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    // The rectangles are taken by value because SDL_BlitSurface writes the clipped area back into
    // its target rectangle.
    auto copy = [&](SDL_Rect from, SDL_Rect to) {
        SDL_BlitSurface(converted.get(), &from, padded.get(), &to);
    };
    copy({0, 0, w, h}, {P, P, w, h});
    // Each pass adds one row above and below and one column left and right; the inner loop fills
    // the four P x P corners from the corner pixels.
    for (int i = 0; i < P; ++i) {
        copy({0, 0, w, 1}, {P, i, w, 1});
        copy({0, h - 1, w, 1}, {P, P + h + i, w, 1});
        copy({0, 0, 1, h}, {i, P, 1, h});
        copy({w - 1, 0, 1, h}, {P + w + i, P, 1, h});
        for (int j = 0; j < P; ++j) {
            copy({0, 0, 1, 1}, {i, j, 1, 1});
            copy({w - 1, 0, 1, 1}, {P + w + i, j, 1, 1});
            copy({0, h - 1, 1, 1}, {i, P + h + j, 1, 1});
            copy({w - 1, h - 1, 1, 1}, {P + w + i, P + h + j, 1, 1});
        }
    }
    return padded;
}

}  // namespace

SdlTextureAtlas::SdlTextureAtlas(SDL_Renderer* renderer, int pageSize)
    : _renderer(renderer), _pageSize(pageSize) {}

SdlTextureAtlas::Page* SdlTextureAtlas::AddPage() {
    if (_pageSize <= 0 || _failed) {
        return nullptr;
    }
    SdlTexturePtr texture(
        SDL_CreateTexture(_renderer, PAGE_FORMAT, SDL_TEXTUREACCESS_STATIC, _pageSize, _pageSize));
    if (!texture) {
        // Pictures then keep textures of their own, which draw the same, in more calls.
        Log::Warning("Renderer: cannot create a " + std::to_string(_pageSize) + "x" +
                     std::to_string(_pageSize) + " atlas page (" + SDL_GetError() +
                     "); drawing without an atlas");
        // Remembered so that creation is not tried, and the warning not logged, again. Pages
        // opened earlier stay in use.
        _failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Log::Info("Renderer: atlas page " + std::to_string(_pages.size() + 1) + " opened (" +
              std::to_string(_pageSize) + "x" + std::to_string(_pageSize) + ")");
    // The page joins the list before its white square is placed. The returned pointer holds only
    // until the next AddPage, which may move the pages.
    _pages.push_back(
        Page{std::move(texture), AtlasPacker(_pageSize), TexturePlacement{nullptr, 0.0f, 0.0f, 0.0f, 0.0f}});
    Page& page = _pages.back();
    // A failure here is tolerated: the page still takes pictures, and its white placement keeps a
    // null texture.
    SdlSurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, WHITE_SIDE, WHITE_SIDE, 32, PAGE_FORMAT));
    if (white) {
        SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
        if (auto placed = PlaceOn(page, *white, AtlasPacker::Side::Pictures)) {
            // The middle of the square, far from any filtered edge.
            const float u = (placed->u0 + placed->u1) * 0.5f;
            const float v = (placed->v0 + placed->v1) * 0.5f;
            // Both corners are the same point, so a shape of any size samples one spot. For a
            // square at x = 100 on a 1024 page, u is 102 / 1024.
            page.white = TexturePlacement{placed->texture, u, v, u, v};
        }
    }
    return &page;
}

std::optional<TexturePlacement> SdlTextureAtlas::PlaceOn(Page& page, SDL_Surface& surface,
                                                         AtlasPacker::Side side) {
    const std::optional<AtlasRegion> region = page.packer.Allocate(surface.w, surface.h, side);
    if (!region) {
        return std::nullopt;
    }
    SdlSurfacePtr padded = Padded(surface);
    constexpr int P = AtlasPacker::PADDING;
    // The region is the bare picture, so the copy starts P texels before it and is 2 * P larger
    // each way.
    const SDL_Rect target{region->x - P, region->y - P, region->width + 2 * P, region->height + 2 * P};
    if (!padded || SDL_UpdateTexture(page.texture.get(), &target, padded->pixels, padded->pitch) != 0) {
        Log::Warning(std::string("Renderer: cannot copy a picture onto an atlas page: ") + SDL_GetError());
        return std::nullopt;
    }
    // The fractions leave the border out: x = 256 and width 128 on a 1024 page give u from 0.25 to
    // 0.375.
    const float size = static_cast<float>(_pageSize);
    return TexturePlacement{page.texture.get(), static_cast<float>(region->x) / size,
                            static_cast<float>(region->y) / size,
                            static_cast<float>(region->x + region->width) / size,
                            static_cast<float>(region->y + region->height) / size};
}

bool SdlTextureAtlas::TakesPicture(const SDL_Surface& picture) const {
    return picture.w <= AtlasPacker::MAX_PICTURE_SIDE && picture.h <= AtlasPacker::MAX_PICTURE_SIDE;
}

std::optional<TexturePlacement> SdlTextureAtlas::Place(SDL_Surface& surface, AtlasPacker::Side side) {
    if (side == AtlasPacker::Side::Pictures && !TakesPicture(surface)) {
        return std::nullopt;
    }
    // Only the height of a text block is checked here; its width is left to the packer.
    if (side == AtlasPacker::Side::Texts && surface.h > AtlasPacker::MAX_TEXT_HEIGHT) {
        return std::nullopt;
    }
    if (_pages.empty() && AddPage() == nullptr) {
        return std::nullopt;
    }
    // Pages are tried in the order they were opened, so later ones fill only with what earlier
    // ones could not take.
    for (Page& page : _pages) {
        if (auto placed = PlaceOn(page, surface, side)) {
            return placed;
        }
    }
    return std::nullopt;
}

// Does not look at the existing pages, so calling it without trying Place first would open a page
// needlessly.
std::optional<TexturePlacement> SdlTextureAtlas::PlaceOnNewPage(SDL_Surface& picture) {
    if (!TakesPicture(picture)) {
        return std::nullopt;
    }
    Page* page = AddPage();
    return page != nullptr ? PlaceOn(*page, picture, AtlasPacker::Side::Pictures) : std::nullopt;
}

bool SdlTextureAtlas::HoldsTexts() const {
    return std::any_of(_pages.begin(), _pages.end(),
                       [](const Page& page) { return page.packer.HoldsTexts(); });
}

// Only the packers are told; the textures keep their texels and Bytes stays the same.
void SdlTextureAtlas::ClearTexts() {
    for (Page& page : _pages) {
        page.packer.ClearTexts();
    }
}

// The texture is null when no page can be opened or the first page has no white square.
TexturePlacement SdlTextureAtlas::White(const SDL_Texture* batching) {
    if (_pages.empty() && AddPage() == nullptr) {
        return TexturePlacement{nullptr, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    for (const Page& page : _pages) {
        if (page.texture.get() == batching && page.white.texture != nullptr) {
            return page.white;
        }
    }
    return _pages.front().white;
}

// Four bytes per ARGB8888 texel, so a 1024 page counts 4194304 bytes however full it is.
std::size_t SdlTextureAtlas::Bytes() const {
    return _pages.size() * static_cast<std::size_t>(_pageSize) * static_cast<std::size_t>(_pageSize) * 4u;
}

}  // namespace Platform
