#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/render_stats.h"
#include "platform/scene/rect.h"

namespace Platform {

// A texture loaded by a backend. Id 0 is "no texture" (a missing file): drawing it draws nothing.
struct TextureHandle {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    bool Valid() const { return id != 0; }
    friend bool operator==(const TextureHandle&, const TextureHandle&) = default;
};

// How an image is filled to a fraction (a progress bar): the visible part grows from the origin side.
enum class FillMethod { None, Horizontal, Vertical };

struct ImageStyle {
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    // 0 draws the texture's colours; 1 draws it fully grey; values between blend.
    float greyscale = 0.0f;
    FillMethod fill = FillMethod::None;
    // Fraction 0..1 of the image that is drawn when fill is not None.
    float fillAmount = 1.0f;
    // A sliced picture: the border, in texture pixels, whose corners keep their size and whose edges
    // stretch along their side only, while the centre stretches both ways. All zero stretches the whole.
    RectOffset slice;
    // Output pixels per texture pixel of the border.
    float sliceScale = 1.0f;
};

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    // Content-relative path of a TrueType font ("fonts/Quicksand-Regular.ttf"); empty uses the default
    // font (fonts/Quicksand-Bold.ttf). A font that cannot be opened logs one warning; the default is used.
    std::string font;
    // Pixel height of the font at the output resolution.
    float size = 32.0f;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Left;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
    // Wrap words at the box's width; otherwise one line per '\n'.
    bool wrap = true;
};

// What the engine draws with. Coordinates are output pixels with the origin at the bottom-left and
// +Y up (the same convention as screen positions of pointer events); a backend flips them as its
// graphics library needs. Draw calls between BeginFrame and Present are drawn in call order.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // Size of the drawable area in pixels (differs from the window size on high-density screens).
    virtual Vector2Int OutputSize() const = 0;

    // Loads (once; later calls hit the cache) a PNG by content-relative path (an absolute path is used
    // as it is). A missing or unreadable file logs one warning and returns an invalid handle.
    virtual TextureHandle LoadTexture(std::string_view path) = 0;

    // Makes ahead the grey copy that the first draw of the texture with greyscale > 0 would make, so
    // that drawing it grey later loads nothing. A backend that keeps no copies does nothing.
    virtual void PrepareGreyCopy(const TextureHandle& /*texture*/) {}

    // The largest scale the window shows the interface at: output pixels per reference pixel (a
    // canvas's scale factor). Pictures loaded from then on may be decoded that much smaller than their
    // file when it is below 1, and again larger once drawn larger; handles keep the file's size either
    // way. A backend that keeps no pixels ignores it.
    virtual void SetPictureScaleHint(float /*scale*/) {}

    virtual void BeginFrame(const Color& clear) = 0;
    virtual void DrawImage(const TextureHandle& texture, const Rect& destination,
                           const ImageStyle& style) = 0;
    virtual void FillRect(const Rect& destination, const Color& color) = 0;
    // Draws text inside the box, wrapped and aligned as the style says.
    virtual void DrawText(std::string_view text, const Rect& box, const TextStyle& style) = 0;
    // Size in pixels the text takes when laid out in a box `maxWidth` wide (wrapping if the style wraps).
    virtual Vector2 MeasureText(std::string_view text, float maxWidth, const TextStyle& style) = 0;
    // A polyline through the points, `thickness` pixels wide.
    virtual void DrawLine(std::span<const Vector2> points, float thickness, const Color& color) = 0;
    // Clip rectangles nest: drawing is limited to the intersection of every pushed rectangle.
    virtual void PushClip(const Rect& clip) = 0;
    virtual void PopClip() = 0;
    virtual void Present() = 0;

    // Writes the last frame drawn (as it was before its Present; inside a frame, what is drawn so far) to
    // a PNG file; false with a log line on failure or when the backend has no pixels (headless).
    virtual bool SaveScreenshot(const std::string& path) = 0;

    // Counters of the current frame; after Present, of the frame just shown. A backend that counts
    // nothing reports zeros.
    virtual const RenderStats& Stats() const {
        static const RenderStats none;
        return none;
    }
};

}  // namespace Platform
