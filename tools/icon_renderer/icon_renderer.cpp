// Renders the item icons of content/icons/ from the colour emoji font: one 128x128 PNG per entry of
// the emoji map. An entry is either one emoji ("tomato": "🍅") or an emoji with a small badge in the
// lower right corner ("chopped_tomato": {"emoji": "🍅", "badge": "🔪"}), which is how prepared
// ingredients show the tool that made them.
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
constexpr int BASE_SIZE_WITH_BADGE = 112;
constexpr int BADGE_SIZE = 64;
constexpr int BADGE_HALO = 3;

// Premultiplied RGBA in 0..1, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;

    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
    float* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            throw std::runtime_error("not valid UTF-8: \"" + text + "\"");
        }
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

Image RenderEmoji(TTF_Font* font, const std::string& emoji) {
    const std::vector<char32_t> codePoints = DecodeUtf8(emoji);
    std::string glyph;
    for (char32_t codePoint : codePoints) {
        if (codePoint == 0xFE0F) {
            continue;  // the font draws every glyph in colour; the presentation selector adds nothing
        }
        if (!glyph.empty()) {
            throw std::runtime_error("\"" + emoji + "\" is more than one emoji; use a badge to combine two");
        }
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("cannot convert the glyph: ") + SDL_GetError());
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const float alpha = row[x * 4 + 3] / 255.0f;
            float* out = image.At(x, y);
            for (int c = 0; c < 3; ++c) {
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
            for (int sy = static_cast<int>(y0); sy < std::min(source.height, static_cast<int>(std::ceil(y1)));
                 ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0);
                     sx < std::min(source.width, static_cast<int>(std::ceil(x1))); ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const float* p = source.At(sx, sy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c] * w;
                    }
                    weight += w;
                }
            }
            float* out = target.At(x, y);
            for (int c = 0; c < 4; ++c) {
                out[c] = weight > 0 ? static_cast<float>(sum[c] / weight) : 0.0f;
            }
        }
    }
    return target;
}

// Fits the glyph into a size x size square, keeping its proportions.
Image Fit(const Image& glyph, int size) {
    const double scale =
        std::min(static_cast<double>(size) / glyph.width, static_cast<double>(size) / glyph.height);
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
                dst[c] = src[c] + dst[c] * (1.0f - src[3]);
            }
        }
    }
}

// A soft white rim around the badge keeps it readable on top of the main picture.
Image Halo(const Image& badge, int radius) {
    Image halo(badge.width + radius * 2, badge.height + radius * 2);
    for (int y = 0; y < halo.height; ++y) {
        for (int x = 0; x < halo.width; ++x) {
            float alpha = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x - radius + dx;
                    const int sy = y - radius + dy;
                    if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= badge.width ||
                        sy >= badge.height) {
                        continue;
                    }
                    alpha = std::max(alpha, badge.At(sx, sy)[3]);
                }
            }
            float* out = halo.At(x, y);
            out[0] = out[1] = out[2] = out[3] = alpha * 0.9f;
        }
    }
    return halo;
}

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
                const float straight = alpha > 0.0f ? p[c] / alpha : 0.0f;
                row[x * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    SDL_UnlockSurface(surface);
    const int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
    }
}

Image RenderIcon(TTF_Font* font, const std::string& emoji, const std::string& badge) {
    const Image glyph = RenderEmoji(font, emoji);
    if (badge.empty()) {
        return Fit(glyph, ICON_SIZE);
    }
    Image icon(ICON_SIZE, ICON_SIZE);
    DrawOver(icon, Fit(glyph, BASE_SIZE_WITH_BADGE), 0, 0);
    const Image small = Fit(RenderEmoji(font, badge), BADGE_SIZE);
    const int left = ICON_SIZE - BADGE_SIZE;
    const int top = ICON_SIZE - BADGE_SIZE;
    DrawOver(icon, Halo(small, BADGE_HALO), left - BADGE_HALO, top - BADGE_HALO);
    DrawOver(icon, small, left, top);
    return icon;
}

int Run(int argc, char** argv) {
    std::filesystem::path font = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::filesystem::path map = "content/icons/emoji_map.json";
    std::filesystem::path out = "content/icons";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        try {
            std::string emoji;
            std::string badge;
            if (it->is_string()) {
                emoji = it->get<std::string>();
            } else if (it->is_object() && it->contains("emoji") && (*it)["emoji"].is_string()) {
                emoji = (*it)["emoji"].get<std::string>();
                if (it->contains("badge")) {
                    badge = (*it)["badge"].get<std::string>();
                }
            } else {
                throw std::runtime_error("expected an emoji string or {\"emoji\": ..., \"badge\": ...}");
            }
            SavePng(RenderIcon(emojiFont, emoji, badge), out / (it.key() + ".png"));
            ++written;
        } catch (const std::exception& error) {
            std::cerr << map.string() << ": " << it.key() << ": " << error.what() << "\n";
            ++failed;
        }
    }
    TTF_CloseFont(emojiFont);
    TTF_Quit();
    std::cout << "wrote " << written << " icons to " << out.string() << "\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
