// Renders the item icons of content/icons/ from the colour emoji font: one 128x128 PNG per entry of
// the emoji map. An entry is either one emoji ("tomato": "🍅"), the item's own picture, or a prepared
// item: an emoji on a plate whose colour and shape tell the preparation, with a large badge in the lower
// right corner ("chopped_tomato": {"emoji": "🍅", "plate": "cut", "badge": "🔪"}), so that at a glance a
// chopped tomato is not a tomato.
//
//   pantrylab_icon_renderer [--font FONT.ttf] [--map emoji_map.json] [--out DIR]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int ICON_SIZE = 128;
// The font carries fixed-size bitmaps; this point size selects them at their native 136x128.
constexpr int FONT_POINT_SIZE = 109;
// The plate's half size is 64 - 2 = 62 pixels, which leaves a transparent margin of 2 on each
// side.
constexpr int PLATE_INSET = 2;
// The base picture is centred and then moved up and left by the offset, (128 - 84) / 2 - 12 = 10,
// so it covers pixels 10 to 93 and leaves the lower right to the badge.
constexpr int BASE_SIZE_ON_PLATE = 84;
constexpr int BASE_OFFSET_ON_PLATE = 12;
// At least a third of the icon, so the tool still reads at 48 dp.
constexpr int BADGE_SIZE = 56;
// Larger than half the badge (28), and still 29 without the ring, so the middle of each badge side
// lies on white. The corners of the badge square reach beyond the disc.
constexpr int BADGE_DISC_RADIUS = 32;
constexpr int BADGE_RING = 3;

// Premultiplied RGBA in 0..1, row by row.
struct Image {
    int width = 0;
    int height = 0;
    // Four floats per pixel. A new image is fully transparent, which the drawing functions rely on
    // as their starting point.
    std::vector<float> pixels;

    // The cast comes first so that the product is computed in std::size_t and not in int.
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
    // There is no bounds check: x and y must lie inside the image. In a 128 wide image, pixel (10,
    // 10) starts at index (10 * 128 + 10) * 4 = 5160.
    float* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

struct Colour {
    float r, g, b;
};

// One colour family, and for cutting a chopping board's shape, per preparation: what the player learns
// to read as "fried", "baked" and so on.
struct Plate {
    // Compared with the "plate" text of the emoji map, so renaming a family means changing the map
    // too.
    const char* family;
    // Straight colour, not premultiplied; DrawPlate multiplies it by the pixel's coverage.
    Colour fill;
    bool board;
};

constexpr Plate PLATES[] = {
    {"cut", {0.55f, 0.78f, 0.42f}, true},      {"fried", {0.98f, 0.62f, 0.22f}, false},
    {"boiled", {0.33f, 0.56f, 0.93f}, false},  {"baked", {0.66f, 0.45f, 0.28f}, false},
    {"mixed", {0.67f, 0.50f, 0.86f}, false},   {"blended", {0.95f, 0.50f, 0.70f}, false},
    {"grilled", {0.36f, 0.36f, 0.40f}, false}, {"steamed", {0.30f, 0.75f, 0.72f}, false},
    {"frozen", {0.78f, 0.92f, 0.98f}, false},  {"brewed", {0.96f, 0.80f, 0.25f}, false},
};

// The match is exact, including case. The exception for an unknown name fails that one entry of
// the map, not the run, because Run catches it per entry.
const Plate& FindPlate(const std::string& family) {
    for (const Plate& plate : PLATES) {
        if (family == plate.family) {
            return plate;
        }
    }
    throw std::runtime_error("unknown plate \"" + family + "\"");
}

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence. A stray continuation
        // byte (0x80 to 0xBF) or a lead from 0xF8 up matches no pattern and gets 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // The length is checked before the inner loop, which would otherwise read past the end of
        // a text cut off in mid-sequence.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            throw std::runtime_error("not valid UTF-8: \"" + text + "\"");
        }
        // Strips the length bits and keeps the payload: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or
        // 4 bytes. For F0 9F 8D 85 the value grows from 0 to 0x1F, 0x7CD and 0x1F345, the tomato.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            codePoint =
                (codePoint << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        codePoints.push_back(codePoint);
        i += static_cast<std::size_t>(length);
    }
    return codePoints;
}

// Accepts exactly one code point besides presentation selectors, so joined sequences, flags and
// skin tones are rejected. The result has the size of the rendered glyph, and callers bring it to
// size with Fit.
Image RenderEmoji(TTF_Font* font, const std::string& emoji) {
    const std::vector<char32_t> codePoints = DecodeUtf8(emoji);
    std::string glyph;
    // `glyph` doubles as the mark that a code point has been seen: a second one finds it filled
    // and throws, and if it stays empty the text held nothing but selectors or nothing at all.
    for (char32_t codePoint : codePoints) {
        if (codePoint == 0xFE0F) {
            continue;  // the font draws every glyph in colour; the presentation selector adds nothing
        }
        if (!glyph.empty()) {
            throw std::runtime_error("\"" + emoji + "\" is more than one emoji; use a badge to combine two");
        }
        // Checked before rendering, so that a missing glyph becomes an error for this entry and
        // not a placeholder picture in the icon.
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint))) {
            throw std::runtime_error("the font has no glyph for \"" + emoji + "\"");
        }
        glyph = emoji;
    }
    if (glyph.empty()) {
        throw std::runtime_error("empty emoji");
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        throw std::runtime_error("cannot render \"" + emoji + "\": " + TTF_GetError());
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which the indexing by x * 4 +
    // c below depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("cannot convert the glyph: ") + SDL_GetError());
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found through the pitch because a surface may pad them beyond width * 4 bytes.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const float alpha = row[x * 4 + 3] / 255.0f;
            float* out = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
                // Premultiplies as Image requires: a channel of 200 with alpha 128 becomes 0.784 *
                // 0.502 = 0.394.
                out[c] = row[x * 4 + c] / 255.0f * alpha;
            }
            out[3] = alpha;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Box-filter resampling: each target pixel averages the source area it covers, so that strong
// reductions (the badge) stay smooth.
Image Resample(const Image& source, int width, int height) {
    Image target(width, height);
    // Source pixels per target pixel. Going from 136 to 84 wide gives 1.619, so target pixel 0
    // takes source pixel 0 with weight 1 and pixel 1 with weight 0.619. Width and height must be
    // at least 1.
    const double scaleX = static_cast<double>(source.width) / width;
    const double scaleY = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * scaleY;
        const double y1 = (y + 1) * scaleY;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * scaleX;
            const double x1 = (x + 1) * scaleX;
            double sum[4] = {0, 0, 0, 0};
            double weight = 0;
            // The upper limit is held to the source size, since rounding in y1 could otherwise
            // reach one row too far.
            for (int sy = static_cast<int>(y0); sy < std::min(source.height, static_cast<int>(std::ceil(y1)));
                 ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0);
                     sx < std::min(source.width, static_cast<int>(std::ceil(x1))); ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const float* p = source.At(sx, sy);
                    // Averaging premultiplied values keeps the colour of transparent pixels out of
                    // the edges, as they add 0 to every channel.
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c] * w;
                    }
                    weight += w;
                }
            }
            float* out = target.At(x, y);
            for (int c = 0; c < 4; ++c) {
                // Dividing by the weight actually gathered keeps the brightness right even where
                // the area was cut at the border.
                out[c] = weight > 0 ? static_cast<float>(sum[c] / weight) : 0.0f;
            }
        }
    }
    return target;
}

// Fits the glyph into a size x size square, keeping its proportions.
Image Fit(const Image& glyph, int size) {
    // The tighter side decides. A 136x128 glyph in a square of 128 gets the scale 0.941 and
    // becomes 128x120, with 4 empty rows above and below.
    const double scale =
        std::min(static_cast<double>(size) / glyph.width, static_cast<double>(size) / glyph.height);
    // At least one pixel, so that a very flat or narrow glyph cannot make Resample divide by zero.
    const int width = std::max(1, static_cast<int>(std::lround(glyph.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(glyph.height * scale)));
    const Image scaled = Resample(glyph, width, height);
    Image square(size, size);
    const int left = (size - width) / 2;
    const int top = (size - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::copy_n(scaled.At(x, y), 4, square.At(left + x, top + y));
        }
    }
    return square;
}

// Puts a premultiplied layer over the target with its upper left corner at (left, top). Parts that
// fall outside the target are skipped, so negative positions are allowed.
void DrawOver(Image& target, const Image& layer, int left, int top) {
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const float* src = layer.At(x, y);
            float* dst = target.At(tx, ty);
            for (int c = 0; c < 4; ++c) {
                // The same formula serves colour and alpha because the colours are premultiplied;
                // multiplying src[c] by its alpha again would darken soft edges.
                dst[c] = src[c] + dst[c] * (1.0f - src[3]);
            }
        }
    }
}

// Coverage of a shape by a pixel, from the signed distance to its edge (negative inside), so that
// edges are smooth.
float Coverage(float distance) {
    // A pixel centre on the edge gets 0.5, one half a pixel inside gets 1 and one half a pixel
    // outside gets 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Distance to a disc, or to a rounded square of the same size.
float ShapeDistance(float x, float y, float centre, float half, bool roundedSquare) {
    const float dx = std::abs(x - centre);
    const float dy = std::abs(y - centre);
    if (!roundedSquare) {
        return std::sqrt(dx * dx + dy * dy) - half;
    }
    // The corner radius is 35% of the half size. For the plate, 62 * 0.35 = 21.7, which leaves an
    // inner square with a half size of 40.3.
    const float corner = half * 0.35f;
    const float qx = std::max(dx - (half - corner), 0.0f);
    const float qy = std::max(dy - (half - corner), 0.0f);
    // The first term measures outside the inner square, the second inside it, and the radius then
    // moves the edge outwards. With half = 62 the middle of a side gives 21.7 + 0 - 21.7 = 0 and
    // the centre gives 0 - 40.3 - 21.7 = -62.
    return std::sqrt(qx * qx + qy * qy) + std::min(std::max(dx, dy) - (half - corner), 0.0f) - corner;
}

// The plate: its family's colour, lighter towards the top, with a darker rim.
void DrawPlate(Image& icon, const Plate& plate) {
    const float centre = ICON_SIZE / 2.0f;
    const float half = ICON_SIZE / 2.0f - PLATE_INSET;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // Half a pixel is added to measure from the pixel's centre, which keeps the shape
            // symmetric around 64.
            const float distance = ShapeDistance(x + 0.5f, y + 0.5f, centre, half, plate.board);
            const float alpha = Coverage(distance);
            if (alpha <= 0.0f) {
                continue;
            }
            // Falls from 1.12 in the top row through 1.0 at row 64 to about 0.88 in the last row.
            const float light = 1.12f - 0.24f * (static_cast<float>(y) / ICON_SIZE);
            // The outer 5 pixels form the rim.
            const float rim = distance > -5.0f ? 0.72f : 1.0f;
            // Capped at 1, so inside the rim the upper half shows the family's colour unchanged
            // and the darkening is seen below row 64. In the rim the product stays under 1, so
            // there the whole gradient shows.
            const float shade = std::min(light * rim, 1.0f);
            float* out = icon.At(x, y);
            out[0] = std::min(plate.fill.r * shade, 1.0f) * alpha;
            out[1] = std::min(plate.fill.g * shade, 1.0f) * alpha;
            out[2] = std::min(plate.fill.b * shade, 1.0f) * alpha;
            out[3] = alpha;
        }
    }
}

// A white disc with a thin grey ring behind the badge, so the tool reads on any plate and picture.
void DrawBadgeDisc(Image& icon, float centreX, float centreY) {
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const float dx = x + 0.5f - centreX;
            const float dy = y + 0.5f - centreY;
            const float distance = std::sqrt(dx * dx + dy * dy) - BADGE_DISC_RADIUS;
            const float alpha = Coverage(distance);
            if (alpha <= 0.0f) {
                continue;
            }
            // The outer 3 of the 32 pixels are grey, the rest is white.
            const float grey = distance > -BADGE_RING ? 0.55f : 1.0f;
            float* out = icon.At(x, y);
            for (int c = 0; c < 3; ++c) {
                out[c] = grey * alpha + out[c] * (1.0f - alpha);
            }
            out[3] = alpha + out[3] * (1.0f - alpha);
        }
    }
}

// Turns premultiplied floats back into the straight 8-bit colour that PNG stores. The folder must
// already exist, as nothing here creates it.
void SavePng(const Image& image, const std::filesystem::path& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot create a surface: ") + SDL_GetError());
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.At(x, y);
            const float alpha = std::clamp(p[3], 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                // A fully transparent pixel has no colour to recover and is written as 0, which
                // also avoids dividing by zero.
                const float straight = alpha > 0.0f ? p[c] / alpha : 0.0f;
                row[x * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    SDL_UnlockSurface(surface);
    const int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is looked at, so the exception below does not leak the surface.
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
    }
}

// An empty plate selects the plain icon, where the glyph fills the square and `badge` is ignored.
// Otherwise the layers go on from back to front: plate, base picture, disc, badge.
Image RenderIcon(TTF_Font* font, const std::string& emoji, const std::string& plate,
                 const std::string& badge) {
    const Image glyph = RenderEmoji(font, emoji);
    if (plate.empty()) {
        return Fit(glyph, ICON_SIZE);
    }
    Image icon(ICON_SIZE, ICON_SIZE);
    DrawPlate(icon, FindPlate(plate));
    const int baseLeft = (ICON_SIZE - BASE_SIZE_ON_PLATE) / 2 - BASE_OFFSET_ON_PLATE;
    DrawOver(icon, Fit(glyph, BASE_SIZE_ON_PLATE), baseLeft, baseLeft);
    // 128 - 32 - 1 = 95, so the disc ends one pixel before the right and lower borders.
    const float badgeCentre = ICON_SIZE - BADGE_DISC_RADIUS - 1.0f;
    DrawBadgeDisc(icon, badgeCentre, badgeCentre);
    // 95 - 28 = 67, so the badge covers pixels 67 to 122 around the disc's centre.
    const int badgeLeft = static_cast<int>(badgeCentre) - BADGE_SIZE / 2;
    DrawOver(icon, Fit(RenderEmoji(font, badge), BADGE_SIZE), badgeLeft, badgeLeft);
    return icon;
}

// Returns 2 for wrong usage, 1 if the map or font cannot be used or an entry failed, and 0 if
// every entry was written.
int Run(int argc, char** argv) {
    // The defaults for the map and the output folder are relative, so they fit a run from the
    // repository root.
    std::filesystem::path font = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::filesystem::path map = "content/icons/emoji_map.json";
    std::filesystem::path out = "content/icons";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a value fails this test and ends in the usage message, like an unknown
        // one.
        if ((arg == "--font" || arg == "--map" || arg == "--out") && i + 1 < argc) {
            (arg == "--font" ? font : arg == "--map" ? map : out) = argv[++i];
        } else {
            std::cerr
                << "usage: pantrylab_icon_renderer [--font FONT.ttf] [--map emoji_map.json] [--out DIR]\n";
            return 2;
        }
    }

    std::ifstream mapFile(map);
    if (!mapFile) {
        std::cerr << map.string() << ": cannot open\n";
        return 1;
    }
    // The ordered variant keeps the entries in the order of the file, so icons and error messages
    // follow it too.
    nlohmann::ordered_json entries;
    try {
        entries = nlohmann::ordered_json::parse(mapFile);
    } catch (const nlohmann::json::exception& error) {
        std::cerr << map.string() << ": " << error.what() << "\n";
        return 1;
    }
    if (!entries.is_object()) {
        std::cerr << map.string() << ": expected an object of id -> emoji\n";
        return 1;
    }

    if (TTF_Init() != 0) {
        std::cerr << "cannot start the font renderer: " << TTF_GetError() << "\n";
        return 1;
    }
    TTF_Font* emojiFont = TTF_OpenFont(font.string().c_str(), FONT_POINT_SIZE);
    if (emojiFont == nullptr) {
        std::cerr << font.string() << ": cannot open: " << TTF_GetError() << "\n";
        TTF_Quit();
        return 1;
    }

    int written = 0;
    int failed = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // The try sits inside the loop, so a bad entry is reported with its key and the remaining
        // icons are still made.
        try {
            std::string emoji;
            std::string plate;
            std::string badge;
            // Gives the field's text, or an empty string if it is absent or not a string; the
            // condition below treats both as an error.
            const auto text = [&](const char* field) {
                return it->contains(field) && (*it)[field].is_string() ? (*it)[field].get<std::string>() : "";
            };
            // An object must have exactly the three fields, so an extra one is reported and not
            // silently ignored. A plain string leaves plate and badge empty, which RenderIcon
            // takes as the plain icon.
            if (it->is_string()) {
                emoji = it->get<std::string>();
            } else if (it->is_object() && it->size() == 3 && !text("emoji").empty() &&
                       !text("plate").empty() && !text("badge").empty()) {
                emoji = text("emoji");
                plate = text("plate");
                badge = text("badge");
            } else {
                throw std::runtime_error(
                    "expected an emoji string or {\"emoji\": ..., \"plate\": ..., \"badge\": ...}");
            }
            // The icon is complete before SavePng starts, so an entry that fails to render leaves
            // an earlier PNG of that name untouched. The key becomes the file name.
            SavePng(RenderIcon(emojiFont, emoji, plate, badge), out / (it.key() + ".png"));
            ++written;
        } catch (const std::exception& error) {
            std::cerr << map.string() << ": " << it.key() << ": " << error.what() << "\n";
            ++failed;
        }
    }
    // The font has to be closed while the library is still running, hence before TTF_Quit.
    TTF_CloseFont(emojiFont);
    TTF_Quit();
    std::cout << "wrote " << written << " icons to " << out.string() << "\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

// Catches what Run does not handle itself, so an error outside the loop over the entries still
// ends with a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
