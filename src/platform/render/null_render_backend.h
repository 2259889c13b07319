#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/font_cache.h"
#include "platform/render/frame_state.h"
#include "platform/render/render_backend.h"
#include "platform/render/text_layout.h"

namespace Platform {

struct NullRenderSettings {
    // Folder that texture and font paths are relative to.
    std::filesystem::path contentDirectory;
    Vector2Int outputSize{540, 960};
};

// The backend of headless runs: it keeps the frame protocol, the clip stack and the counters of a real
// backend but draws nothing. Textures get their size from the PNG header (no decoding, no window) and
// text is measured with the real fonts, so layout is the same as on screen.
class NullRenderBackend final : public IRenderBackend {
public:
    // Throws std::invalid_argument for an output size below 1x1.
    explicit NullRenderBackend(NullRenderSettings settings);

    Vector2Int OutputSize() const override { return _outputSize; }
    // Changes the output size from the next frame on (a headless "window resize").
    void SetOutputSize(Vector2Int size);

    TextureHandle LoadTexture(std::string_view path) override;
    void BeginFrame(const Color& clear) override;
    void DrawImage(const TextureHandle& texture, const Rect& destination, const ImageStyle& style) override;
    void FillRect(const Rect& destination, const Color& color) override;
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
    Vector2 MeasureText(std::string_view text, float maxWidth, const TextStyle& style) override;
    void DrawLine(std::span<const Vector2> points, float thickness, const Color& color) override;
    void PushClip(const Rect& clip) override;
    void PopClip() override;
    // Throws std::logic_error (after ending the frame) when a PushClip of the frame had no PopClip.
    void Present() override;
    // There are no pixels: logs a warning and returns false.
    bool SaveScreenshot(const std::string& path) override;

    // Counters of the current frame.
    const RenderStats& Stats() const override { return _frameState.Stats(); }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::filesystem::path _contentDirectory;
    Vector2Int _outputSize{0};
    std::unordered_map<std::string, TextureHandle, StringHash, std::equal_to<>> _textures;
    std::uint32_t _textureCount = 0;
    FontCache _fonts;
    TextLayout _layout;
    FrameState _frameState;
};

}  // namespace Platform
