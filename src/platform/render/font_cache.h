#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sdl_handles.h"

namespace Platform {

// One font file at one pixel size, measured and drawn through the FontCache that gave it. Id 0 means
// "no font" (not even the default could be opened).
struct FontHandle {
    std::uint32_t id = 0;
    bool Valid() const { return id != 0; }
};

// Opens TrueType fonts from the content folder, each file once: the handles of one file's sizes share its
// font, which is set to a handle's size whenever that handle is used. Needs no window.
class FontCache {
public:
    static constexpr std::string_view DEFAULT_FONT = "fonts/Quicksand-Bold.ttf";
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;

    // Throws std::runtime_error naming SDL_ttf's reason when the library cannot start.
    explicit FontCache(std::filesystem::path contentDirectory);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `pixelSize` (rounded and clamped to MIN..MAX_PIXEL_SIZE). An empty path means the
    // default font; a font that cannot be opened logs one warning and falls back to the default; if the
    // default cannot be opened either, one error is logged and the handle is empty.
    FontHandle Get(std::string_view path, float pixelSize);

    // The font's line spacing and the height of a line, in pixels at the handle's size (0 without a font).
    int LineSkip(const FontHandle& font);
    int Height(const FontHandle& font);
    // Width in pixels of UTF-8 `text` set on one line; 0 when it cannot be measured.
    int TextWidth(const FontHandle& font, const std::string& text);
    // UTF-8 `text` on one line in antialiased glyphs of `color`; null (reason in TTF_GetError) on failure.
    SdlSurfacePtr RenderBlended(const FontHandle& font, const std::string& text, SDL_Color color);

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

    // One file's font and the pixel size it is set to now; a file that cannot be opened has no font.
    struct Face {
        TtfFontPtr font;
        int size = 0;
    };
    struct SizedFace {
        Face* face = nullptr;
        int size = 0;
    };

    // The file's face, opened at `size` when it is first asked for.
    Face& FaceOf(std::string_view path, int size);
    // The handle's font set to its size, or null. Callers use it at once, before any other handle.
    TTF_Font* Sized(const FontHandle& font);

    struct LibraryGuard {
        LibraryGuard();
        ~LibraryGuard();
        LibraryGuard(const LibraryGuard&) = delete;
        LibraryGuard& operator=(const LibraryGuard&) = delete;
    };
    // Declared first so that SDL_ttf stops only after every font is closed.
    LibraryGuard _library;
    std::filesystem::path _contentDirectory;
    // Node-based, so the handles' face pointers stay valid as files are added.
    std::unordered_map<std::string, Face, StringHash, std::equal_to<>> _faces;
    std::unordered_map<Key, FontHandle, KeyHash, KeyEqual> _byKey;
    // Indexed by handle id - 1.
    std::vector<SizedFace> _sizes;
};

}  // namespace Platform
