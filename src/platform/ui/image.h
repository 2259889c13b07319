#pragma once

#include <string>
#include <string_view>

#include "platform/core/redraw_mark.h"
#include "platform/render/render_backend.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/material.h"

namespace Platform {

// A picture in a rectangle: a sprite (a content-relative PNG path), tinted by the colour, drawn through
// a material (greyscale or not) and optionally filled to a fraction. An image without a sprite is a
// plain rectangle of its colour. A sliced image keeps its sprite's border at the canvas's scale (one
// sprite pixel per reference unit) and stretches only the rest, so a small sprite frames any rectangle.
class Image : public CopyableComponent<Image, Graphic> {
public:
    Image() = default;
    Image(const Image& other) = default;

    const std::string& Sprite() const { return _sprite; }
    // "" shows no picture (a plain rectangle). The texture is loaded when the image is next drawn. The
    // path is copied into the image's own buffer, which a recycled image reuses without allocating.
    void SetSprite(std::string_view path);

    // The material the image draws with: the one set, or the default material.
    const Material& GetMaterial() const;
    // The material an image has before any is set (the same for every image).
    const Material& DefaultMaterial() const { return Material::Default(); }
    // Draws through `material` from now on; nullptr goes back to the default. The image keeps a weak
    // handle: when the material is destroyed, the image draws with the default one again.
    void SetMaterial(const Material* material);

    FillMethod Fill() const { return _fill; }
    void SetFill(FillMethod fill) { RedrawMark::Assign(_fill, fill); }
    // Fraction 0..1 shown when Fill is not None (clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Keep the texture's aspect ratio inside the rectangle (centred) instead of stretching it.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { RedrawMark::Assign(_preserveAspect, preserve); }
    // The sliced border in sprite pixels; all zero (the default) stretches the whole sprite. A sliced
    // image ignores PreserveAspect; its fill shows the part of the sliced picture it covers.
    const RectOffset& Slice() const { return _slice; }
    // Negative sides count as 0.
    void SetSlice(const RectOffset& border);

    void Draw(UiDrawContext& context) override;

private:
    const TextureHandle& Texture(IRenderBackend& backend);

    std::string _sprite;
    ObjectRef<const Material> _material;
    FillMethod _fill = FillMethod::None;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    RectOffset _slice;
    // The sprite's texture as the backend that drew it last returned it.
    TextureHandle _texture;
    const IRenderBackend* _textureBackend = nullptr;
};

}  // namespace Platform
