#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_layout.h"
#include "platform/render/font_cache.h"
#include "platform/render/frame_state.h"
#include "platform/render/geometry_batch.h"
#include "platform/render/lru_cache.h"
#include "platform/render/render_backend.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_texture_atlas.h"
#include "platform/render/sdl_window.h"
#include "platform/render/text_layout.h"

namespace Platform {

struct SdlRenderSettings {
    static constexpr std::size_t DEFAULT_TEXT_CACHE_CAPACITY = 512;
    static constexpr int DEFAULT_ATLAS_PAGE_SIZE = 1024;

    // Folder that texture and font paths are relative to.
    std::filesystem::path contentDirectory;
    // Use SDL's software renderer even when an accelerated one exists.
    bool software = false;
    // Draw each frame into an offscreen texture first, so that SaveScreenshot can read the last frame
    // after it was presented. Costs a full-screen copy per frame; only runs that save screenshots
    // after the fact need it.
    bool keepLastFrame = false;
    // Most rendered text blocks kept as textures; the least recently drawn go first.
    std::size_t textCacheCapacity = DEFAULT_TEXT_CACHE_CAPACITY;
    // Side of the atlas pages that small pictures and text blocks share (see SdlTextureAtlas); 0 gives
    // every picture and text block a texture of its own.
    int atlasPageSize = DEFAULT_ATLAS_PAGE_SIZE;
};

// Draws through an SDL_Renderer into the window: accelerated without vsync when possible (the frame
// loop paces frames), SDL's software renderer otherwise.
//
// Batching: everything is drawn as textured triangles through SDL_RenderGeometry, collected until the
// texture changes, the clip changes or the frame ends. Small pictures and text blocks sit on shared
// atlas pages and plain rectangles and lines use a page's white square, so a screen of them takes a
// few draw calls; RenderStats::drawCalls counts the calls made. A sliced picture is up to nine quads
// of its one texture, so a large window card can be a small sprite on a page.
//
// Picture size: a picture is decoded at the picture scale hint when it is below 1 (shrunk by area on
// premultiplied alpha), so a half-size window keeps a quarter of the texels; one drawn clearly larger
// than it was decoded is decoded again, larger. Handles keep the file's size, so layout and slice
// borders are in file pixels as ever.
//
// Greyscale: a texture gets a grey copy (Rec. 601 luma, alpha kept) the first time it is drawn with
// greyscale > 0; a strength between 0 and 1 draws the colour image and the grey one over it at that
// fraction of the alpha. Text is rendered white once per (font, size, wrap width, alignment, text) and
// coloured by the vertex colour when drawn, so colour and fade changes reuse the cached block.
class SdlRenderBackend final : public IRenderBackend {
public:
    // Throws std::runtime_error naming SDL's reason when no renderer can be created. The window must
    // outlive the backend.
    SdlRenderBackend(SdlWindow& window, SdlRenderSettings settings);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    Vector2Int OutputSize() const override;
    TextureHandle LoadTexture(std::string_view path) override;
    void PrepareGreyCopy(const TextureHandle& texture) override;
    void SetPictureScaleHint(float scale) override;
    void BeginFrame(const Color& clear) override;
    void DrawImage(const TextureHandle& texture, const Rect& destination, const ImageStyle& style) override;
    void FillRect(const Rect& destination, const Color& color) override;
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
    Vector2 MeasureText(std::string_view text, float maxWidth, const TextStyle& style) override;
    void DrawLine(std::span<const Vector2> points, float thickness, const Color& color) override;
    void PushClip(const Rect& clip) override;
    void PopClip() override;
    // Ends the frame and shows it. Throws std::logic_error (after presenting) when a PushClip of the
    // frame had no PopClip.
    void Present() override;
    // Inside a frame: what is drawn so far. After Present: the last frame, if the backend keeps it
    // (SdlRenderSettings::keepLastFrame); otherwise false with a warning saying so.
    bool SaveScreenshot(const std::string& path) override;

    // Counters of the current frame.
    const RenderStats& Stats() const override { return _frameState.Stats(); }
    // Bytes of texture memory held now: atlas pages, pictures and text blocks of their own, the frame.
    std::size_t TextureBytes() const;
    // SDL's name of the renderer in use ("opengl", "software", ...).
    std::string RendererName() const;
    bool IsSoftware() const;
    SDL_Renderer* Native() const { return _renderer.get(); }

private:
    // A picture's pixels as uploaded: its colours, or its grey copy.
    struct PictureCopy {
        // Its texture of its own, when it is not on an atlas page.
        SdlTexturePtr own;
        TexturePlacement place;
        // Decoded pixels: the file's size, or less when the window shows it smaller.
        Vector2Int size{0};
        // Decoding it larger failed once: it stays as it is.
        bool kept = false;
    };
    struct TextureEntry {
        std::string path;
        Vector2Int fileSize{0};
        PictureCopy colour;
        PictureCopy grey;
        bool hasGrey = false;
        bool greyFailed = false;
    };
    struct TextKey {
        std::uint32_t font = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Left;
        std::string text;
    };
    struct TextKeyView {
        std::uint32_t font = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Left;
        std::string_view text;
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& key) const;
        std::size_t operator()(const TextKey& key) const {
            return (*this)(TextKeyView{key.font, key.wrapWidth, key.alignment, key.text});
        }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& left, const B& right) const {
            return left.font == right.font && left.wrapWidth == right.wrapWidth &&
                   left.alignment == right.alignment &&
                   std::string_view(left.text) == std::string_view(right.text);
        }
    };
    struct TextTexture {
        // Its own texture when the block is not on the atlas.
        SdlTexturePtr texture;
        TexturePlacement place;
        bool valid = false;
        int width = 0;
        int height = 0;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void ApplyClip();
    SDL_FRect ToSdl(const Rect& rect) const;
    // Puts a picture or text block on an atlas page, or into a texture of its own; false with a warning
    // on failure. A picture that finds no room drops the text blocks before it opens a page.
    bool Upload(SDL_Surface& surface, AtlasPacker::Side side, SdlTexturePtr& own, TexturePlacement& place,
                const std::string& what);
    // Decodes the entry's file (or `file`, when it is read already) at `scale` of its size, capped at 1,
    // grey or in colour, and puts it into `copy` in place of what it held; false with a warning on failure.
    bool Decode(TextureEntry& entry, PictureCopy& copy, float scale, bool grey, SDL_Surface* file = nullptr);
    // The entry's grey copy, made at `scale` the first time; nullptr when it cannot be made.
    const PictureCopy* GreyCopy(TextureEntry& entry, float scale);
    // Where the copy is, decoded again first when it is drawn at `drawnScale`, clearly larger than it was
    // decoded.
    const TexturePlacement& Sharpened(TextureEntry& entry, PictureCopy& copy, float drawnScale, bool grey);
    void DrawTexture(const TexturePlacement& place, const ImageQuad& quad, const Color& tint,
                     float alphaScale);
    // Puts a rendered text block on the atlas (dropping every cached block once when it is full) or into
    // a texture of its own.
    bool PlaceText(SDL_Surface& block, TextTexture& text, const std::string& what);
    // Forgets every cached text block and frees their room on the atlas; they are rendered again when
    // next drawn.
    void DropTextBlocks();
    void FlushBatch();
    const TextTexture& TextTextureFor(const FontHandle& font, std::string_view text, int wrapWidth,
                                      TextAlignment alignment);
    SdlSurfacePtr LoadSurface(const std::string& path, const char* purpose);

    SdlWindow& _window;
    SdlRenderSettings _settings;
    // Declared before every texture so that it is destroyed after them.
    SdlRendererPtr _renderer;
    // Pages before the texture entries that point into them.
    std::unique_ptr<SdlTextureAtlas> _atlas;
    GeometryBatch _batch;
    SdlTexturePtr _frame;
    Vector2Int _frameSize{0};
    Vector2Int _frameTextureSize{0};
    FrameState _frameState;
    bool _hasFrame = false;
    std::vector<TextureEntry> _textures;
    std::unordered_map<std::string, TextureHandle, StringHash, std::equal_to<>> _texturesByPath;
    FontCache _fonts;
    TextLayout _layout;
    LruCache<TextKey, TextTexture, TextKeyHash, TextKeyEqual> _texts;
    std::vector<Vector2> _linePoints;
    std::vector<SDL_FPoint> _lineStrip;
    std::string _scratch;
    std::size_t _ownTextureBytes = 0;
    // Output pixels per picture pixel at which pictures are decoded when loaded (see SetPictureScaleHint).
    float _pictureScale = 1.0f;
};

}  // namespace Platform
