#include "platform/render/font_cache.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"

namespace Platform {

FontCache::LibraryGuard::LibraryGuard() {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("FontCache: cannot start SDL_ttf (") + TTF_GetError() + ")");
    }
}

FontCache::LibraryGuard::~LibraryGuard() {
    TTF_Quit();
}

std::size_t FontCache::KeyHash::operator()(const KeyView& key) const {
    return std::hash<std::string_view>{}(key.path) * 31u + static_cast<std::size_t>(key.size);
}

FontCache::FontCache(std::filesystem::path contentDirectory)
    : _contentDirectory(std::move(contentDirectory)) {}

int FontCache::PixelSizeOf(float size) {
    if (!std::isfinite(size)) {
        return MIN_PIXEL_SIZE;
    }
    return std::clamp(static_cast<int>(std::lround(size)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

FontHandle FontCache::Get(std::string_view path, float pixelSize) {
    const int size = PixelSizeOf(pixelSize);
    if (path.empty()) {
        path = DEFAULT_FONT;
    }
    if (auto found = _byKey.find(KeyView{path, size}); found != _byKey.end()) {
        return found->second;
    }
    Face& face = FaceOf(path, size);
    FontHandle handle;
    if (face.font) {
        _sizes.push_back(SizedFace{&face, size});
        handle.id = static_cast<std::uint32_t>(_sizes.size());
    } else if (path != DEFAULT_FONT) {
        handle = Get(DEFAULT_FONT, static_cast<float>(size));
    }
    _byKey.emplace(Key{std::string(path), size}, handle);
    return handle;
}

// A file that cannot be opened is remembered without a font, so it is tried and reported only once.
FontCache::Face& FontCache::FaceOf(std::string_view path, int size) {
    if (auto found = _faces.find(path); found != _faces.end()) {
        return found->second;
    }
    Face& face = _faces.emplace(std::string(path), Face{}).first->second;
    const std::filesystem::path file = _contentDirectory / std::filesystem::path(path);
    face.font.reset(TTF_OpenFont(file.string().c_str(), size));
    face.size = size;
    if (face.font) {
        // Light hinting fits the glyphs to the pixel grid vertically only, without running the font's
        // own hinting program, which runs again on every change of size: text of mixed sizes is measured
        // and drawn three to four times faster, and looks the same at these sizes.
        TTF_SetFontHinting(face.font.get(), TTF_HINTING_LIGHT);
    } else {
        const std::string message = std::string("Renderer: cannot open font '") + std::string(path) + "' (" +
                                    file.string() + "): " + TTF_GetError();
        if (path == DEFAULT_FONT) {
            Log::Error(message + "; text is not drawn");
        } else {
            Log::Warning(message + "; using the default font");
        }
    }
    return face;
}

TTF_Font* FontCache::Sized(const FontHandle& handle) {
    if (handle.id == 0 || handle.id > _sizes.size()) {
        TTF_SetError("no font");
        return nullptr;
    }
    const SizedFace& sized = _sizes[handle.id - 1];
    Face& face = *sized.face;
    // Setting a size drops the font's cached glyphs, so it is done only when the size changes.
    if (face.size != sized.size) {
        if (TTF_SetFontSize(face.font.get(), sized.size) != 0) {
            face.size = 0;
            return nullptr;
        }
        face.size = sized.size;
    }
    return face.font.get();
}

int FontCache::LineSkip(const FontHandle& font) {
    TTF_Font* sized = Sized(font);
    return sized ? TTF_FontLineSkip(sized) : 0;
}

int FontCache::Height(const FontHandle& font) {
    TTF_Font* sized = Sized(font);
    return sized ? TTF_FontHeight(sized) : 0;
}

int FontCache::TextWidth(const FontHandle& font, const std::string& text) {
    TTF_Font* sized = Sized(font);
    int width = 0;
    int height = 0;
    if (!sized || TTF_SizeUTF8(sized, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

SdlSurfacePtr FontCache::RenderBlended(const FontHandle& font, const std::string& text, SDL_Color color) {
    TTF_Font* sized = Sized(font);
    return SdlSurfacePtr(sized ? TTF_RenderUTF8_Blended(sized, text.c_str(), color) : nullptr);
}

}  // namespace Platform
