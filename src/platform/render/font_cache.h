#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/sdl_handles.h"

namespace Platform {

// One opened font at one pixel size. Id 0 means "no font" (not even the default could be opened).
struct FontHandle {
    std::uint32_t id = 0;
    TTF_Font* font = nullptr;
    bool Valid() const { return font != nullptr; }
};

// Opens TrueType fonts from the content folder, once per (file, pixel size). Needs no window.
class FontCache {
public:
    static constexpr std::string_view DEFAULT_FONT = "fonts/Quicksand-Bold.ttf";
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;

    // Throws std::runtime_error naming SDL_ttf's reason when the library cannot start.
    explicit FontCache(std::filesystem::path contentDirectory);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `pixelSize` (rounded and clamped to MIN..MAX_PIXEL_SIZE). An empty path means the
    // default font; a font that cannot be opened logs one warning and falls back to the default; if the
    // default cannot be opened either, one error is logged and the handle is empty.
    FontHandle Get(std::string_view path, float pixelSize);

    static int PixelSizeOf(float size);

private:
    struct Key {
        std::string path;
        int size = 0;
    };
    struct KeyView {
        std::string_view path;
        int size = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const { return (*this)(KeyView{key.path, key.size}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& left, const B& right) const {
            return left.size == right.size && std::string_view(left.path) == std::string_view(right.path);
        }
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    FontHandle Open(std::string_view path, int size);

    struct LibraryGuard {
        LibraryGuard();
        ~LibraryGuard();
        LibraryGuard(const LibraryGuard&) = delete;
        LibraryGuard& operator=(const LibraryGuard&) = delete;
    };
    // Declared first so that SDL_ttf stops only after every font is closed.
    LibraryGuard _library;
    std::filesystem::path _contentDirectory;
    std::vector<TtfFontPtr> _fonts;
    std::unordered_map<Key, FontHandle, KeyHash, KeyEqual> _byKey;
    std::unordered_set<std::string, StringHash, std::equal_to<>> _unavailable;
    bool _defaultReported = false;
};

}  // namespace Platform
