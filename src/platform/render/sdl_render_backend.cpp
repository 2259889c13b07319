/*
 * Draws images, rectangles, text and lines through an SDL renderer as textured geometry collected
 * in a batch. BeginFrame fixes the frame size and target; the draw calls then cull against the
 * current clip, lay out their pieces and add them to the batch, and Present sends out what is
 * left. Pictures and text blocks share atlas pages where they fit and get a texture of their own
 * otherwise. Whatever changes the clip, frees a texture or reuses atlas space must flush first,
 * because queued geometry still depends on the old state. Callers use a bottom-left origin, which
 * is flipped to SDL's top-left one here.
 */
#include "platform/render/sdl_render_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/render/color_bytes.h"
#include "platform/render/picture_pixels.h"

namespace Platform {
namespace {

// Shared by the kept frame texture and the screenshot surface, so that pixels read back already
// have the surface's layout.
constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_ARGB8888;

// The scale touches alpha alone; DrawImage uses it to lay a greyscale copy over the colours at
// partial strength.
SDL_Color ToSdlColor(const Color& color, float alphaScale) {
    const ColorBytes bytes = ColorBytes::From(color);
    return SDL_Color{bytes.r, bytes.g, bytes.b, ColorBytes::Channel(color.a * alphaScale)};
}

// Keeps log lines short: a text of 41 bytes shows its first 40 and then three dots.
std::string Describe(std::string_view text) {
    constexpr std::size_t SHOWN = 40;
    return text.size() <= SHOWN ? std::string(text) : std::string(text.substr(0, SHOWN)) + "...";
}

}  // namespace

std::size_t SdlRenderBackend::TextKeyHash::operator()(const TextKeyView& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    // Mixed in 64 bits, so the font's bits survive where std::size_t is 32 bits wide.
    const std::uint64_t extra = (static_cast<std::uint64_t>(key.font) << 34) ^
                                (static_cast<std::uint64_t>(key.wrapWidth + 1) << 2) ^
                                static_cast<std::uint64_t>(key.alignment);
    // The alignment sits in the lowest bits, a 32-bit wrap width ends at bit 33 and the font id
    // starts at bit 34. Folding the upper half down brings the font into the low bits: id 3 is 3
    // << 34, and after the shift by 32 it adds 12.
    return hash ^ static_cast<std::size_t>((extra ^ (extra >> 32)) + 0x9e3779b97f4a7c15ull + (hash << 6) +
                                           (hash >> 2));
}

// Tries an accelerated renderer unless the settings ask for software, then the software one, and
// throws when neither can be made. Render-target support is requested both times because
// keepLastFrame draws into a texture.
SdlRenderBackend::SdlRenderBackend(SdlWindow& window, SdlRenderSettings settings)
    : _window(window),
      _settings(std::move(settings)),
      _fonts(_settings.contentDirectory),
      _layout(_fonts),
      _texts(_settings.textCacheCapacity) {
    if (!_settings.software) {
        _renderer.reset(
            SDL_CreateRenderer(window.Native(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
        if (!_renderer) {
            Log::Info(std::string("Renderer: no accelerated renderer (") + SDL_GetError() +
                      "); using the software renderer");
        }
    }
    if (!_renderer) {
        _renderer.reset(
            SDL_CreateRenderer(window.Native(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (!_renderer) {
        throw std::runtime_error(std::string("Renderer: cannot create an SDL renderer (") + SDL_GetError() +
                                 ")");
    }
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    // The atlas makes its pages with this renderer, so it can be created only once the renderer
    // exists.
    _atlas = std::make_unique<SdlTextureAtlas>(_renderer.get(), _settings.atlasPageSize);
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures before the renderer that owns them.
    _texts.Clear();
    _textures.clear();
    _atlas.reset();
    _frame.reset();
}

// Counts four bytes a pixel for the kept frame, so 800x600 adds 1,920,000. Text blocks with a
// texture of their own are left out, since Upload adds only pictures to _ownTextureBytes.
std::size_t SdlRenderBackend::TextureBytes() const {
    const std::size_t frame = _frame ? static_cast<std::size_t>(_frameTextureSize.x) *
                                           static_cast<std::size_t>(_frameTextureSize.y) * 4u
                                     : 0u;
    return _atlas->Bytes() + _ownTextureBytes + frame;
}

// Finds a home for the surface and writes it to `place`. The shared pages come first; a picture
// that the atlas takes may then push out the text blocks or open a new page; the last resort is a
// separate texture. In that case `own` holds the texture and `place` merely points at it, so the
// two must be kept together. On failure it warns, returns false and leaves `place` alone.
bool SdlRenderBackend::Upload(SDL_Surface& surface, AtlasPacker::Side side, SdlTexturePtr& own,
                              TexturePlacement& place, const std::string& what) {
    std::optional<TexturePlacement> placed = _atlas->Place(surface, side);
    if (!placed && side == AtlasPacker::Side::Pictures && _atlas->TakesPicture(surface)) {
        // Text blocks are made again when next drawn; a page would stay for the run.
        if (_atlas->HoldsTexts()) {
            DropTextBlocks();
            placed = _atlas->Place(surface, side);
        }
        if (!placed) {
            placed = _atlas->PlaceOnNewPage(surface);
        }
    }
    if (placed) {
        place = *placed;
        return true;
    }
    own.reset(SDL_CreateTextureFromSurface(_renderer.get(), &surface));
    if (!own) {
        Log::Warning("Renderer: cannot make a texture of " + what + " (" + std::to_string(surface.w) + "x" +
                     std::to_string(surface.h) + "): " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(own.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(own.get(), SDL_ScaleModeLinear);
    // Decode subtracts these bytes again when it replaces a picture. Text blocks are dropped with
    // the cache, where nothing subtracts, so they must not be added.
    if (side == AtlasPacker::Side::Pictures) {
        _ownTextureBytes += static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h) * 4u;
    }
    place = TexturePlacement{own.get()};
    return true;
}

std::string SdlRenderBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

// A failed query counts as not software.
bool SdlRenderBackend::IsSoftware() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(_renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Inside a frame this is the size BeginFrame captured, so that layout and drawing agree even if
// the window is resized before Present.
Vector2Int SdlRenderBackend::OutputSize() const {
    if (_frameState.InFrame()) {
        return _frameSize;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &width, &height);
    return {width, height};
}

// Returns null after a warning when the file cannot be loaded; `purpose` serves only the wording
// of that warning.
SdlSurfacePtr SdlRenderBackend::LoadSurface(const std::string& path, const char* purpose) {
    const std::filesystem::path file = _settings.contentDirectory / std::filesystem::path(path);
    SdlSurfacePtr surface(IMG_Load(file.string().c_str()));
    if (!surface) {
        Log::Warning(std::string("Renderer: cannot load ") + purpose + " '" + path + "' (" + file.string() +
                     "): " + IMG_GetError());
    }
    return surface;
}

// Returns the cached handle for a known path, otherwise decodes the file at the current scale
// hint. A failure yields a default handle.
TextureHandle SdlRenderBackend::LoadTexture(std::string_view path) {
    if (auto found = _texturesByPath.find(path); found != _texturesByPath.end()) {
        return found->second;
    }
    std::string key(path);
    TextureHandle handle;
    if (SdlSurfacePtr surface = LoadSurface(key, "texture")) {
        TextureEntry entry;
        entry.path = key;
        entry.fileSize = {surface->w, surface->h};
        if (Decode(entry, entry.colour, _pictureScale, false, surface.get())) {
            _textures.push_back(std::move(entry));
            // Ids start at one: the first entry gets id 1 and is read back as _textures[id - 1].
            // The handle carries the file's size, not the decoded one, so layout does not depend
            // on the scale at which the picture was decoded.
            handle = TextureHandle{static_cast<std::uint32_t>(_textures.size()), surface->w, surface->h};
        }
    }
    // Failures are remembered too, so a missing file is reported once.
    _texturesByPath.emplace(std::move(key), handle);
    return handle;
}

// Applies to later decodes; a picture that is already loaded changes only when Sharpened finds it
// too small for a draw.
void SdlRenderBackend::SetPictureScaleHint(float scale) {
    _pictureScale = scale;
}

// Makes the greyscale copy ahead of time, so that the first grey draw need not read and decode the
// file during a frame. Unknown handles are ignored here, whereas DrawImage throws for an id beyond
// the loaded ones.
void SdlRenderBackend::PrepareGreyCopy(const TextureHandle& texture) {
    if (texture.Valid() && texture.id <= _textures.size()) {
        GreyCopy(_textures[texture.id - 1], _pictureScale);
    }
}

// Makes a copy of the picture at the wanted scale and swaps it into `copy`. `file` spares a second
// read when the caller already has the pixels; with null the file is loaded again from the entry's
// path. `copy` changes only after the upload has worked, so a failure leaves the previous picture
// drawable.
bool SdlRenderBackend::Decode(TextureEntry& entry, PictureCopy& copy, float scale, bool grey,
                              SDL_Surface* file) {
    SdlSurfacePtr loaded;
    if (file == nullptr) {
        loaded = LoadSurface(entry.path, grey ? "texture for its greyscale copy" : "texture");
        if (!loaded) {
            return false;
        }
        file = loaded.get();
    }
    const Vector2Int size = PicturePixels::DecodedSize(entry.fileSize, scale);
    const std::string what = (grey ? "the greyscale copy of '" : "'") + entry.path + "'";
    SdlSurfacePtr prepared;
    SDL_Surface* picture = file;
    // A colour copy at full size needs no conversion, so the file's own surface is uploaded as it
    // is.
    if (grey || size != entry.fileSize) {
        prepared = PicturePixels::Prepare(*file, size, grey);
        if (!prepared) {
            Log::Warning("Renderer: cannot make " + what + " at " + std::to_string(size.x) + "x" +
                         std::to_string(size.y) + ": " + SDL_GetError());
            return false;
        }
        picture = prepared.get();
    }
    PictureCopy made;
    if (!Upload(*picture, AtlasPacker::Side::Pictures, made.own, made.place, what)) {
        return false;
    }
    made.size = size;
    // Only a separate texture is freed and subtracted: a 512x256 one takes 524,288 bytes off the
    // total. A place on an atlas page has nothing to release here.
    if (copy.own) {
        // The batch may hold quads of the texture that goes.
        if (_frameState.InFrame()) {
            FlushBatch();
        }
        _ownTextureBytes -=
            static_cast<std::size_t>(copy.size.x) * static_cast<std::size_t>(copy.size.y) * 4u;
    }
    // Moving `own` hands over the texture without changing its address, so the pointer inside
    // `place` stays valid.
    copy = std::move(made);
    return true;
}

// Makes the copy on first use and remembers the outcome either way, so that a picture that cannot
// be converted is not read and reported again on each draw. Null tells the caller to draw in
// colour.
const SdlRenderBackend::PictureCopy* SdlRenderBackend::GreyCopy(TextureEntry& entry, float scale) {
    if (entry.hasGrey || entry.greyFailed) {
        return entry.hasGrey ? &entry.grey : nullptr;
    }
    entry.greyFailed = !Decode(entry, entry.grey, scale, true);
    entry.hasGrey = !entry.greyFailed;
    return entry.hasGrey ? &entry.grey : nullptr;
}

// Returns where to draw the copy from, decoding it larger first if the drawn scale asks for more
// pixels than it has. A failed decode sets `kept`, which stops further attempts and goes on using
// the present copy.
const TexturePlacement& SdlRenderBackend::Sharpened(TextureEntry& entry, PictureCopy& copy, float drawnScale,
                                                    bool grey) {
    if (!copy.kept && PicturePixels::NeedsMore(copy.size, entry.fileSize, drawnScale)) {
        // With room to grow, so that a picture that grows for a while is decoded again once; its old
        // place stays unused.
        copy.kept = !Decode(entry, copy, drawnScale * PicturePixels::SHARPEN_HEADROOM, grey);
    }
    return copy.place;
}

// Flips the vertical axis. In a frame 600 pixels high, a rectangle with y 100 and height 50 gets
// its top edge at 600 - 150 = 450.
SDL_FRect SdlRenderBackend::ToSdl(const Rect& rect) const {
    return SDL_FRect{rect.x, static_cast<float>(_frameSize.y) - (rect.y + rect.height), rect.width,
                     rect.height};
}

void SdlRenderBackend::BeginFrame(const Color& clear) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &width, &height);
    // A window can report a zero size, for example while minimised, and a texture cannot be
    // created with a zero side.
    width = std::max(1, width);
    height = std::max(1, height);
    _frameState.Begin({width, height});
    _frameSize = {width, height};
    if (_settings.keepLastFrame) {
        // The frame texture is reused until the output size changes.
        if (!_frame || _frameTextureSize != _frameSize) {
            _frame.reset(
                SDL_CreateTexture(_renderer.get(), FRAME_FORMAT, SDL_TEXTUREACCESS_TARGET, width, height));
            if (!_frame) {
                throw std::runtime_error("Renderer: cannot create the " + std::to_string(width) + "x" +
                                         std::to_string(height) + " frame texture: " + SDL_GetError());
            }
            // Present copies this texture over the whole window; without blending the copy
            // replaces the pixels whatever their alpha.
            SDL_SetTextureBlendMode(_frame.get(), SDL_BLENDMODE_NONE);
            _frameTextureSize = _frameSize;
        }
        SDL_SetRenderTarget(_renderer.get(), _frame.get());
    }
    _batch.ResetDrawCalls();
    SDL_RenderSetClipRect(_renderer.get(), nullptr);
    const ColorBytes bytes = ColorBytes::From(clear);
    SDL_SetRenderDrawColor(_renderer.get(), bytes.r, bytes.g, bytes.b, bytes.a);
    SDL_RenderClear(_renderer.get());
}

// The common path of images, rectangles and text. Callers have already culled and count their own
// kind; quads and covered pixels are counted here.
void SdlRenderBackend::DrawTexture(const TexturePlacement& place, const ImageQuad& quad, const Color& tint,
                                   float alphaScale) {
    // Exact fractional edges, so a bar fill on a stretched one-pixel image does not jump by whole texels.
    const SDL_FRect target = ToSdl(quad.destination);
    const float left = target.x;
    const float right = target.x + target.w;
    const float top = target.y;
    const float bottom = target.y + target.h;
    // Turns a fraction of the picture into a coordinate on its texture. For a place from u 0.25 to
    // 0.5, the fraction 0.5 gives 0.375.
    auto u = [&](float fraction) { return place.u0 + (place.u1 - place.u0) * fraction; };
    auto v = [&](float fraction) { return place.v0 + (place.v1 - place.v0) * fraction; };
    const SDL_FPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const SDL_FPoint uvs[4] = {{u(quad.u0), v(quad.v0)},
                               {u(quad.u1), v(quad.v0)},
                               {u(quad.u1), v(quad.v1)},
                               {u(quad.u0), v(quad.v1)}};
    _batch.AddQuad(_renderer.get(), place.texture, corners, uvs, ToSdlColor(tint, alphaScale));
    RenderStats& stats = _frameState.Stats();
    ++stats.quads;
    // Measures the part inside the frame and ignores the clip: a quad from x -10 to 30 counts 30
    // pixels of width. Quads wholly outside give a negative extent and add nothing.
    const float width = std::min(right, static_cast<float>(_frameSize.x)) - std::max(left, 0.0f);
    const float height = std::min(bottom, static_cast<float>(_frameSize.y)) - std::max(top, 0.0f);
    if (width > 0.0f && height > 0.0f) {
        stats.pixelsFilled += static_cast<double>(width) * static_cast<double>(height);
    }
}

// Culls on the filled part of the destination, then draws the laid-out pieces in colour, in grey,
// or in both. A handle with an id beyond the loaded textures throws, while an invalid one is
// counted as culled.
void SdlRenderBackend::DrawImage(const TextureHandle& texture, const Rect& destination,
                                 const ImageStyle& style) {
    _frameState.Require("DrawImage");
    if (texture.id > _textures.size()) {
        throw std::logic_error("Renderer: texture id " + std::to_string(texture.id) +
                               " was not loaded by this backend; draw handles from its own LoadTexture");
    }
    const ImageQuad quad = DrawLayout::FillImage(destination, style);
    // Writing the alpha test as a negation also culls a NaN alpha.
    if (!texture.Valid() || !(style.tint.a > 0.0f) || _frameState.Clip().Culls(quad.destination)) {
        ++_frameState.Stats().culled;
        return;
    }
    TextureEntry& entry = _textures[texture.id - 1];
    const Vector2Int size{texture.width, texture.height};
    const ImagePieces pieces = DrawLayout::LayoutImage(destination, size, style);
    const float drawnScale = DrawLayout::DrawnScale(destination, size, style);
    auto drawPieces = [&](const TexturePlacement& place, float alphaScale) {
        for (const ImageQuad& piece : pieces.View()) {
            DrawTexture(place, piece, style.tint, alphaScale);
        }
    };
    const float grey = DrawLayout::GreyStrength(style);
    // The copy is requested only when some grey would show. Taking the larger of hint and drawn
    // scale makes the first decode sharp enough for this draw.
    const bool greyShows =
        grey > DrawLayout::GREY_EPSILON && GreyCopy(entry, std::max(_pictureScale, drawnScale)) != nullptr;
    // Partial grey takes two passes. At strength 0.3 the colours are drawn in full and the grey
    // copy goes over them at alpha 0.3, which for an opaque picture leaves 70% colour. Near full
    // strength the colour pass is skipped, and without a grey copy it is the only pass.
    if (!greyShows || grey < 1.0f - DrawLayout::GREY_EPSILON) {
        drawPieces(Sharpened(entry, entry.colour, drawnScale, false), 1.0f);
    }
    if (greyShows) {
        drawPieces(Sharpened(entry, entry.grey, drawnScale, true),
                   grey < 1.0f - DrawLayout::GREY_EPSILON ? grey : 1.0f);
    }
    // One image, however many pieces and passes it took.
    ++_frameState.Stats().images;
}

void SdlRenderBackend::FillRect(const Rect& destination, const Color& color) {
    _frameState.Require("FillRect");
    if (!(color.a > 0.0f) || _frameState.Clip().Culls(destination)) {
        ++_frameState.Stats().culled;
        return;
    }
    // A rectangle is a tinted quad on a white spot. Passing the batch's current texture lets the
    // atlas choose a spot that needs no change of texture.
    DrawTexture(_atlas->White(_batch.Texture()), ImageQuad{destination}, color, 1.0f);
    ++_frameState.Stats().rects;
}

// Places a text block on the shared pages, if need be after emptying their text side. A block
// taller than MAX_TEXT_HEIGHT does not trigger that, since the other blocks would be lost for
// nothing; Upload then deals with it.
bool SdlRenderBackend::PlaceText(SDL_Surface& block, TextTexture& text, const std::string& what) {
    if (auto placed = _atlas->Place(block, AtlasPacker::Side::Texts)) {
        text.place = *placed;
        return true;
    }
    if (_atlas->HoldsTexts() && block.h <= AtlasPacker::MAX_TEXT_HEIGHT) {
        // The pages' text side is full, mostly of blocks that no longer show: start it over. (With no
        // block on it, dropping would only make the blocks of their own again, frame after frame.)
        DropTextBlocks();
    }
    return Upload(block, AtlasPacker::Side::Texts, text.texture, text.place, what);
}

void SdlRenderBackend::DropTextBlocks() {
    // What the frame drew from them so far is drawn first.
    if (_frameState.InFrame()) {
        FlushBatch();
    }
    // Cache and atlas space must be cleared together, because a cached block left behind would
    // point at a spot that another text may take. References obtained from TextTextureFor end here
    // too.
    _texts.Clear();
    _atlas->ClearTexts();
}

// Returns the cached block for this font, text, wrap width and alignment, or renders it. Colour is
// not part of the key: glyphs are rendered in white and tinted when drawn, so one block serves
// every colour. Use the reference before the cache changes again.
const SdlRenderBackend::TextTexture& SdlRenderBackend::TextTextureFor(const FontHandle& font,
                                                                      std::string_view text, int wrapWidth,
                                                                      TextAlignment alignment) {
    if (TextTexture* cached = _texts.Find(TextKeyView{font.id, wrapWidth, alignment, text})) {
        return *cached;
    }
    // Built as a local and inserted last, because PlaceText may clear the whole cache on the way.
    TextTexture result;
    const TextBlockLayout& layout = _layout.Layout(font, text, wrapWidth);
    if (layout.width > 0 && layout.height > 0) {
        SdlSurfacePtr block(
            SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (block) {
            // Transparent white, so that blending antialiased white glyphs into it keeps them white.
            SDL_FillRect(block.get(), nullptr, 0x00FFFFFFu);
            const SDL_Color white{255, 255, 255, 255};
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                const TextLine& line = layout.lines[i];
                // An empty line draws nothing but keeps its height, since the row is computed from
                // the line's index.
                if (line.length == 0) {
                    continue;
                }
                _scratch.assign(text.substr(line.offset, line.length));
                SdlSurfacePtr rendered = _fonts.RenderBlended(font, _scratch, white);
                if (!rendered) {
                    Log::Warning("Renderer: cannot render the text \"" + Describe(text) +
                                 "\": " + TTF_GetError());
                    continue;
                }
                // Blending keeps glyphs that reach into a neighbouring line's rows from being
                // erased by that line's transparent pixels.
                SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
                // Rows count down from the top of the surface: with a line skip of 20, the third
                // line starts at row 40.
                SDL_Rect place{static_cast<int>(DrawLayout::AlignLine(layout.width, line.width, alignment)),
                               static_cast<int>(i) * layout.lineSkip, rendered->w, rendered->h};
                SDL_BlitSurface(rendered.get(), nullptr, block.get(), &place);
            }
            result.valid = PlaceText(*block, result, "the text \"" + Describe(text) + "\"");
        } else {
            Log::Warning("Renderer: cannot make a " + std::to_string(layout.width) + "x" +
                         std::to_string(layout.height) + " surface for the text \"" + Describe(text) +
                         "\": " + SDL_GetError());
        }
        if (result.valid) {
            result.width = layout.width;
            result.height = layout.height;
        }
    }
    // Blocks that failed or came out empty are stored as well, so the same text is not laid out
    // and reported again while its entry stays cached.
    return _texts.Insert(TextKey{font.id, wrapWidth, alignment, std::string(text)}, std::move(result));
}

// Checks what costs nothing first. The second cull has to wait for the block, because its size and
// therefore its position come from the layout; text outside the clip is thus still rendered and
// cached.
void SdlRenderBackend::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    _frameState.Require("DrawText");
    if (text.empty() || !(style.color.a > 0.0f) || _frameState.Clip().CurrentIsEmpty()) {
        ++_frameState.Stats().culled;
        return;
    }
    const FontHandle font = _fonts.Get(style.font, style.size);
    if (!font.Valid()) {
        ++_frameState.Stats().culled;
        return;
    }
    const TextTexture& block =
        TextTextureFor(font, text, TextLayout::WrapWidthFor(box.width, style.wrap), style.alignment);
    const Vector2 size{static_cast<float>(block.width), static_cast<float>(block.height)};
    const Vector2 corner = DrawLayout::PlaceTextBlock(box, size, style);
    const Rect placed{corner.x, corner.y, size.x, size.y};
    if (!block.valid || _frameState.Clip().Culls(placed)) {
        ++_frameState.Stats().culled;
        return;
    }
    DrawTexture(block.place, ImageQuad{placed}, style.color, 1.0f);
    ++_frameState.Stats().texts;
}

// Uses the layout object that DrawText's blocks are made with, and needs no open frame.
Vector2 SdlRenderBackend::MeasureText(std::string_view text, float maxWidth, const TextStyle& style) {
    return _layout.Measure(text, maxWidth, style);
}

// Builds a triangle strip with two vertices for each remaining point, half the thickness to either
// side. For a line from (0,0) to (10,0) with thickness 4 the normal is (0,1), so the first pair is
// (0,2) and (0,-2). Lines count in `lines` but not in `quads` or `pixelsFilled`.
void SdlRenderBackend::DrawLine(std::span<const Vector2> points, float thickness, const Color& color) {
    _frameState.Require("DrawLine");
    if (points.size() < 2 || !(thickness > 0.0f) || !(color.a > 0.0f) ||
        _frameState.Clip().Culls(DrawLayout::LineBounds(points, thickness))) {
        ++_frameState.Stats().culled;
        return;
    }
    // Consecutive equal points have no direction; drop them.
    _linePoints.clear();
    for (const Vector2& point : points) {
        if (_linePoints.empty() || point != _linePoints.back()) {
            _linePoints.push_back(point);
        }
    }
    // Points that were all equal leave one, which has no segment to draw.
    if (_linePoints.size() < 2) {
        ++_frameState.Stats().culled;
        return;
    }
    _lineStrip.clear();
    const SDL_Color vertexColor = ToSdlColor(color, 1.0f);
    const float halfWidth = thickness * 0.5f;
    const float height = static_cast<float>(_frameSize.y);
    // Gives the segment's direction turned by 90 degrees. It relies on the equal points being
    // gone, as normalising a zero vector gives NaN.
    auto normalOf = [this](std::size_t segment) {
        const Vector2 direction = glm::normalize(_linePoints[segment + 1] - _linePoints[segment]);
        return Vector2{-direction.y, direction.x};
    };
    const std::size_t count = _linePoints.size();
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 offset{0.0f};
        if (i == 0) {
            offset = normalOf(0) * halfWidth;
        } else if (i + 1 == count) {
            offset = normalOf(i - 1) * halfWidth;
        } else {
            // An inner point is shifted along the average of both normals, lengthened so that the
            // edges keep their distance. At a right angle the dot product is about 0.707, so a
            // half width of 2 becomes about 2.83.
            const Vector2 before = normalOf(i - 1);
            const Vector2 after = normalOf(i);
            Vector2 miter = before + after;
            const float length = glm::length(miter);
            miter = length < 1e-4f ? after : miter / length;  // a line turning back on itself has no miter
            // Sharp corners get a miter of at most twice the half width.
            offset = miter * (halfWidth / std::max(0.5f, glm::dot(miter, after)));
        }
        const Vector2 a = _linePoints[i] + offset;
        const Vector2 b = _linePoints[i] - offset;
        // The strip does not pass through ToSdl, so the vertical flip is done here.
        _lineStrip.push_back(SDL_FPoint{a.x, height - a.y});
        _lineStrip.push_back(SDL_FPoint{b.x, height - b.y});
    }
    const TexturePlacement white = _atlas->White(_batch.Texture());
    // One texture coordinate serves the whole strip, so the white spot supplies plain white and
    // the vertex colour does the rest.
    _batch.AddStrip(_renderer.get(), white.texture, _lineStrip, SDL_FPoint{white.u0, white.v0}, vertexColor);
    ++_frameState.Stats().lines;
}

// Brings SDL's clip in line with the clip stack. The flush comes first because SDL applies the
// clip in force when geometry is submitted, and the queued quads belong to the previous one.
void SdlRenderBackend::ApplyClip() {
    FlushBatch();
    if (_frameState.Clip().Depth() == 0) {
        SDL_RenderSetClipRect(_renderer.get(), nullptr);
        return;
    }
    const Rect& clip = _frameState.Clip().Current();
    // Edges are rounded, not the width, so that clips which touch still share an edge. With x 10.4
    // and width 20.3 the edges are 10 and 31, and a neighbour starting at 30.7 also begins at 31.
    const long left = std::lround(clip.x);
    const long right = std::lround(clip.x + clip.width);
    const long bottom = std::lround(clip.y);
    const long top = std::lround(clip.y + clip.height);
    const SDL_Rect rect{static_cast<int>(left), static_cast<int>(_frameSize.y - top),
                        static_cast<int>(std::max(0L, right - left)),
                        static_cast<int>(std::max(0L, top - bottom))};
    SDL_RenderSetClipRect(_renderer.get(), &rect);
}

void SdlRenderBackend::PushClip(const Rect& clip) {
    _frameState.PushClip(clip);
    ApplyClip();
}

void SdlRenderBackend::PopClip() {
    _frameState.PopClip();
    ApplyClip();
}

// The batch counts draw calls from the reset in BeginFrame, so its total is assigned, not added.
void SdlRenderBackend::FlushBatch() {
    _batch.Flush(_renderer.get());
    _frameState.Stats().drawCalls = _batch.DrawCalls();
}

// Sends out the remaining geometry while the frame's target is still bound, closes the frame and
// shows it.
void SdlRenderBackend::Present() {
    if (_frameState.InFrame()) {
        FlushBatch();
    }
    const std::size_t openClips = _frameState.End();
    SDL_RenderSetClipRect(_renderer.get(), nullptr);
    // With a kept frame the drawing went into a texture, so the window becomes the target again
    // and receives a copy.
    if (_frame) {
        SDL_SetRenderTarget(_renderer.get(), nullptr);
        SDL_RenderCopy(_renderer.get(), _frame.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer.get());
    _hasFrame = true;
    // Thrown last, so that an unbalanced PushClip is reported after the frame has been closed and
    // shown.
    FrameState::ThrowIfClipsOpen(openClips);
}

// Writes a PNG of what has been drawn so far inside a frame, or of the kept frame after Present.
// Each failure logs a warning and returns false. The path is used as given, not relative to the
// content directory.
bool SdlRenderBackend::SaveScreenshot(const std::string& path) {
    if (!_frameState.InFrame() && !_hasFrame) {
        Log::Warning("Renderer: no frame has been drawn yet, so there is no screenshot to write to '" + path +
                     "'");
        return false;
    }
    if (!_frameState.InFrame() && !_frame) {
        Log::Warning("Renderer: the last frame is presented and not kept, so no screenshot is written to '" +
                     path + "'; save before Present, or create the backend with keepLastFrame");
        return false;
    }
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, _frameSize.x, _frameSize.y, 32, FRAME_FORMAT));
    if (!surface) {
        Log::Warning("Renderer: cannot make the screenshot image for '" + path + "': " + SDL_GetError());
        return false;
    }
    // Queued geometry is not in the target yet and would be missing from the picture.
    if (_frameState.InFrame()) {
        FlushBatch();
    }
    // Outside a frame the kept frame texture is not bound; inside one, whatever is bound is the frame.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer.get());
    if (!_frameState.InFrame()) {
        SDL_SetRenderTarget(_renderer.get(), _frame.get());
    }
    const int read =
        SDL_RenderReadPixels(_renderer.get(), nullptr, FRAME_FORMAT, surface->pixels, surface->pitch);
    // The previous target is restored before the result is checked, so a failed read does not
    // leave the frame texture bound.
    if (!_frameState.InFrame()) {
        SDL_SetRenderTarget(_renderer.get(), previous);
    }
    if (read != 0) {
        Log::Warning("Renderer: cannot read the frame back for the screenshot '" + path +
                     "': " + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Warning("Renderer: cannot write the screenshot '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Platform
