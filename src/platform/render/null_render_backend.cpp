/*
 * Takes a frame's drawing calls and turns them into counters instead of pixels. BeginFrame hands
 * the current output size to _frameState, which also holds the clip stack and the statistics. Each
 * draw method first calls _frameState.Require with its own name, then either counts the item as
 * culled or counts its draws and one item of its kind. Clips pushed and popped between draws
 * decide what the later ones cull, and Present ends the frame. LoadTexture and MeasureText make no
 * such check; they work on the texture map and the text layout.
 */
#include "platform/render/null_render_backend.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/atlas_packer.h"
#include "platform/render/draw_layout.h"
#include "platform/render/png_header.h"

namespace Platform {
namespace {

void RequireSize(Vector2Int size) {
    if (size.x < 1 || size.y < 1) {
        throw std::invalid_argument("Renderer: the headless output size " + std::to_string(size.x) + "x" +
                                    std::to_string(size.y) + " is empty; pass at least 1x1");
    }
}

}  // namespace

// _fonts is built from the member _contentDirectory because the parameter's path has already been
// moved from. This relies on the declaration order in the class: directory, then fonts, then the
// layout that uses the fonts.
NullRenderBackend::NullRenderBackend(NullRenderSettings settings)
    : _contentDirectory(std::move(settings.contentDirectory)),
      _outputSize(settings.outputSize),
      _fonts(_contentDirectory),
      _layout(_fonts) {
    RequireSize(_outputSize);
}

void NullRenderBackend::SetOutputSize(Vector2Int size) {
    // Checked before the assignment, so a rejected size leaves the previous one in force.
    RequireSize(size);
    _outputSize = size;
}

TextureHandle NullRenderBackend::LoadTexture(std::string_view path) {
    // The map's transparent hash and equality let a repeated load look up the string_view without
    // building a string.
    if (auto found = _textures.find(path); found != _textures.end()) {
        return found->second;
    }
    std::string key(path);
    // The path operator replaces the content directory when the key is an absolute path.
    const std::filesystem::path file = _contentDirectory / std::filesystem::path(key);
    std::string error;
    TextureHandle handle;
    if (const auto header = PngHeader::Read(file, error)) {
        // The count is raised before use, so ids start at 1 and 0 stays free for "no texture". A
        // failed load uses up no id.
        handle = TextureHandle{++_textureCount, header->size.x, header->size.y};
    } else {
        Log::Warning("Renderer: cannot load texture '" + key + "' (" + file.string() + "): " + error);
    }
    // Failures are stored too, as an invalid handle: a missing file is read and warned about once,
    // and later calls return the same handle from the map.
    _textures.emplace(std::move(key), handle);
    return handle;
}

void NullRenderBackend::BeginFrame(const Color& /*clear*/) {
    _frameState.Begin(_outputSize);
}

void NullRenderBackend::DrawImage(const TextureHandle& texture, const Rect& destination,
                                  const ImageStyle& style) {
    _frameState.Require("DrawImage");
    // Id 0 passes this check and is counted as culled below; only an id above the highest one
    // given out throws.
    if (texture.id > _textureCount) {
        throw std::logic_error("Renderer: texture id " + std::to_string(texture.id) +
                               " was not loaded by this backend; draw handles from its own LoadTexture");
    }
    const ImageQuad quad = DrawLayout::FillImage(destination, style);
    // Culling uses the filled part of the image, not its whole destination. The negated comparison
    // also drops a tint whose alpha is NaN.
    if (!texture.Valid() || !(style.tint.a > 0.0f) || _frameState.Clip().Culls(quad.destination)) {
        ++_frameState.Stats().culled;
        return;
    }
    // As the real backend: small pictures share the atlas page, larger ones have a colour texture and
    // a grey one of their own; a part-grey image takes a colour and a grey draw.
    const bool onPage =
        texture.width <= AtlasPacker::MAX_PICTURE_SIDE && texture.height <= AtlasPacker::MAX_PICTURE_SIDE;
    // Doubling the id gives each large texture two keys that no other texture shares: id 3 has 6
    // for colour and 7 for grey.
    const std::uint64_t colour = onPage ? FrameState::ATLAS_PAGE : 2u * texture.id;
    const std::uint64_t grey = onPage ? FrameState::ATLAS_PAGE : 2u * texture.id + 1u;
    const float strength = DrawLayout::GreyStrength(style);
    // Strength near 0 counts the colour draw only, near 1 the grey draw only, and anything between
    // counts both.
    if (!(strength > DrawLayout::GREY_EPSILON) || strength < 1.0f - DrawLayout::GREY_EPSILON) {
        _frameState.CountBatchedDraw(colour);
    }
    if (strength > DrawLayout::GREY_EPSILON) {
        _frameState.CountBatchedDraw(grey);
    }
    ++_frameState.Stats().images;
}

void NullRenderBackend::FillRect(const Rect& destination, const Color& color) {
    _frameState.Require("FillRect");
    if (!(color.a > 0.0f) || _frameState.Clip().Culls(destination)) {
        ++_frameState.Stats().culled;
        return;
    }
    _frameState.CountBatchedDraw(FrameState::ATLAS_PAGE);
    ++_frameState.Stats().rects;
}

void NullRenderBackend::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    _frameState.Require("DrawText");
    // These checks come before the layout, so invisible text costs no font lookup or wrapping.
    if (text.empty() || !(style.color.a > 0.0f) || _frameState.Clip().CurrentIsEmpty()) {
        ++_frameState.Stats().culled;
        return;
    }
    const FontHandle font = _fonts.Get(style.font, style.size);
    const TextBlockLayout& layout =
        _layout.Layout(font, text, TextLayout::WrapWidthFor(box.width, style.wrap));
    const Vector2 size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
    const Vector2 corner = DrawLayout::PlaceTextBlock(box, size, style);
    // The laid-out block is tested rather than the box, since the text may cover only part of the
    // box or reach beyond it.
    if (_frameState.Clip().Culls(Rect{corner.x, corner.y, size.x, size.y})) {
        ++_frameState.Stats().culled;
        return;
    }
    // A block too tall for the page has a texture of its own, different from every other draw's.
    if (layout.height <= AtlasPacker::MAX_TEXT_HEIGHT) {
        _frameState.CountBatchedDraw(FrameState::ATLAS_PAGE);
    } else {
        _frameState.CountOwnTextureDraw();
    }
    ++_frameState.Stats().texts;
}

Vector2 NullRenderBackend::MeasureText(std::string_view text, float maxWidth, const TextStyle& style) {
    return _layout.Measure(text, maxWidth, style);
}

void NullRenderBackend::DrawLine(std::span<const Vector2> points, float thickness, const Color& color) {
    _frameState.Require("DrawLine");
    // The point count is tested first, so LineBounds is not called with fewer than two points.
    if (points.size() < 2 || !(thickness > 0.0f) || !(color.a > 0.0f) ||
        _frameState.Clip().Culls(DrawLayout::LineBounds(points, thickness))) {
        ++_frameState.Stats().culled;
        return;
    }
    _frameState.CountBatchedDraw(FrameState::ATLAS_PAGE);
    ++_frameState.Stats().lines;
}

void NullRenderBackend::PushClip(const Rect& clip) {
    _frameState.PushClip(clip);
}

void NullRenderBackend::PopClip() {
    _frameState.PopClip();
}

void NullRenderBackend::Present() {
    // End runs first, as the argument, so the frame is already closed if the check throws.
    FrameState::ThrowIfClipsOpen(_frameState.End());
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) {
    Log::Warning("Renderer: the headless renderer draws no pixels, so no screenshot is written to '" + path +
                 "'; run with a window (SDL_VIDEODRIVER=offscreen works without a display)");
    return false;
}

}  // namespace Platform
