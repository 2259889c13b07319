#include "platform/render/null_render_backend.h"

#include <stdexcept>

#include "platform/core/log.h"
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

NullRenderBackend::NullRenderBackend(NullRenderSettings settings)
    : _contentDirectory(std::move(settings.contentDirectory)),
      _outputSize(settings.outputSize),
      _fonts(_contentDirectory),
      _layout(_fonts) {
    RequireSize(_outputSize);
}

void NullRenderBackend::SetOutputSize(Vector2Int size) {
    RequireSize(size);
    _outputSize = size;
}

TextureHandle NullRenderBackend::LoadTexture(std::string_view path) {
    if (auto found = _textures.find(path); found != _textures.end()) {
        return found->second;
    }
    std::string key(path);
    const std::filesystem::path file = _contentDirectory / std::filesystem::path(key);
    std::string error;
    TextureHandle handle;
    if (const auto header = PngHeader::Read(file, error)) {
        handle = TextureHandle{++_textureCount, header->size.x, header->size.y};
    } else {
        Log::Warning("Renderer: cannot load texture '" + key + "' (" + file.string() + "): " + error);
    }
    _textures.emplace(std::move(key), handle);
    return handle;
}

void NullRenderBackend::RequireFrame(const char* call) const {
    if (!_inFrame) {
        throw std::logic_error(std::string("Renderer: ") + call +
                               " outside a frame; call BeginFrame first and Present at the end");
    }
}

void NullRenderBackend::BeginFrame(const Color& /*clear*/) {
    if (_inFrame) {
        throw std::logic_error(
            "Renderer: BeginFrame while a frame is open; call Present to end the frame first");
    }
    _clip.Reset(_outputSize);
    const long long presented = _stats.framesPresented;
    _stats = RenderStats{};
    _stats.framesPresented = presented;
    _inFrame = true;
}

void NullRenderBackend::DrawImage(const TextureHandle& texture, const Rect& destination,
                                  const ImageStyle& style) {
    RequireFrame("DrawImage");
    if (texture.id > _textureCount) {
        throw std::logic_error("Renderer: texture id " + std::to_string(texture.id) +
                               " was not loaded by this backend; draw handles from its own LoadTexture");
    }
    const ImageQuad quad = DrawLayout::FillImage(destination, style);
    if (!texture.Valid() || !(style.tint.a > 0.0f) || _clip.Culls(quad.destination)) {
        ++_stats.culled;
        return;
    }
    // As the real backend: a part-grey image takes a colour and a grey draw.
    const bool blended = style.greyscale > 1.0f / 512.0f && style.greyscale < 1.0f - 1.0f / 512.0f;
    _stats.drawCalls += blended ? 2 : 1;
    ++_stats.images;
}

void NullRenderBackend::FillRect(const Rect& destination, const Color& color) {
    RequireFrame("FillRect");
    if (!(color.a > 0.0f) || _clip.Culls(destination)) {
        ++_stats.culled;
        return;
    }
    ++_stats.rects;
    ++_stats.drawCalls;
}

void NullRenderBackend::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    RequireFrame("DrawText");
    if (text.empty() || !(style.color.a > 0.0f) || _clip.CurrentIsEmpty()) {
        ++_stats.culled;
        return;
    }
    const FontHandle font = _fonts.Get(style.font, style.size);
    const TextBlockLayout& layout =
        _layout.Layout(font, text, TextLayout::WrapWidthFor(box.width, style.wrap));
    const Vector2 size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
    const Vector2 corner = DrawLayout::PlaceTextBlock(box, size, style);
    if (_clip.Culls(Rect{corner.x, corner.y, size.x, size.y})) {
        ++_stats.culled;
        return;
    }
    ++_stats.texts;
    ++_stats.drawCalls;
}

Vector2 NullRenderBackend::MeasureText(std::string_view text, float maxWidth, const TextStyle& style) {
    return _layout.Measure(text, maxWidth, style);
}

void NullRenderBackend::DrawLine(std::span<const Vector2> points, float thickness, const Color& color) {
    RequireFrame("DrawLine");
    if (points.size() < 2 || !(thickness > 0.0f) || !(color.a > 0.0f) ||
        _clip.Culls(DrawLayout::LineBounds(points, thickness))) {
        ++_stats.culled;
        return;
    }
    ++_stats.lines;
    ++_stats.drawCalls;
}

void NullRenderBackend::PushClip(const Rect& clip) {
    RequireFrame("PushClip");
    _clip.Push(clip);
    ++_stats.clipPushes;
}

void NullRenderBackend::PopClip() {
    RequireFrame("PopClip");
    _clip.Pop();
}

void NullRenderBackend::Present() {
    RequireFrame("Present");
    _inFrame = false;
    ++_stats.framesPresented;
    if (_clip.Depth() != 0) {
        throw std::logic_error(
            "Renderer: " + std::to_string(_clip.Depth()) +
            " PushClip call(s) of the frame had no PopClip; pair every PushClip with one PopClip");
    }
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) {
    Log::Warning("Renderer: the headless renderer draws no pixels, so no screenshot is written to '" + path +
                 "'; run with a window (SDL_VIDEODRIVER=offscreen works without a display)");
    return false;
}

}  // namespace Platform
