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

FontCache::~FontCache() {
    _byKey.clear();
    _fonts.clear();
}

int FontCache::PixelSizeOf(float size) {
    if (!std::isfinite(size)) {
        return MIN_PIXEL_SIZE;
    }
    return std::clamp(static_cast<int>(std::lround(size)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

FontHandle FontCache::Get(std::string_view path, float pixelSize) {
    const int size = PixelSizeOf(pixelSize);
    if (path.empty() || _unavailable.contains(path)) {
        path = DEFAULT_FONT;
    }
    if (auto found = _byKey.find(KeyView{path, size}); found != _byKey.end()) {
        return found->second;
    }
    FontHandle handle = Open(path, size);
    if (!handle.Valid() && path != DEFAULT_FONT) {
        _unavailable.emplace(path);
        return Get(DEFAULT_FONT, static_cast<float>(size));
    }
    // A missing default font is remembered as an empty handle, so it is tried and reported only once.
    _byKey.emplace(Key{std::string(path), size}, handle);
    return handle;
}

FontHandle FontCache::Open(std::string_view path, int size) {
    const std::filesystem::path file = _contentDirectory / std::filesystem::path(path);
    TtfFontPtr font(TTF_OpenFont(file.string().c_str(), size));
    if (!font) {
        const bool isDefault = path == DEFAULT_FONT;
        const std::string message = std::string("Renderer: cannot open font '") + std::string(path) + "' (" +
                                    file.string() + "): " + TTF_GetError();
        if (isDefault) {
            if (!_defaultReported) {
                Log::Error(message + "; text is not drawn");
                _defaultReported = true;
            }
        } else {
            Log::Warning(message + "; using the default font");
        }
        return {};
    }
    _fonts.push_back(std::move(font));
    return FontHandle{static_cast<std::uint32_t>(_fonts.size()), _fonts.back().get()};
}

}  // namespace Platform
