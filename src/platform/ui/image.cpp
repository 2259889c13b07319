/*
 * Draws a sprite, or a plain rectangle when there is none, through the render backend. Setters
 * store state and mark the screen for redraw; the texture is fetched only when Draw needs it and
 * is cached together with the backend that supplied it. Draw gathers tint, grey strength, fill and
 * slice: for a plain rectangle it works out grey and fill itself, for a texture it hands them to
 * the backend in the style.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/redraw_mark.h"
#include "platform/render/draw_layout.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace Platform {
namespace {

// The part of `rect` a fill shows; the backend does the same for textures.
Rect FilledPart(const Rect& rect, FillMethod fill, float amount) {
    // The origin stays put and only the extent shrinks: a width of 200 at amount 0.25 leaves 50,
    // starting at the same x.
    Rect part = rect;
    if (fill == FillMethod::Horizontal) {
        part.width *= amount;
    } else if (fill == FillMethod::Vertical) {
        part.height *= amount;
    }
    return part;
}

Rect FitAspect(const Rect& rect, const TextureHandle& texture) {
    if (texture.width <= 0 || texture.height <= 0 || rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    // The side with room to spare is shortened and centred: a 200x100 texture in a 100x100
    // rectangle has aspect 2 against 1, so the height becomes 50 and y moves by 25.
    float textureAspect = static_cast<float>(texture.width) / static_cast<float>(texture.height);
    float rectAspect = rect.width / rect.height;
    Rect fitted = rect;
    if (textureAspect > rectAspect) {
        fitted.height = rect.width / textureAspect;
        fitted.y += (rect.height - fitted.height) * 0.5f;
    } else {
        fitted.width = rect.height * textureAspect;
        fitted.x += (rect.width - fitted.width) * 0.5f;
    }
    return fitted;
}

Color Greyed(const Color& color, float strength) {
    // The weights add up to 1, so a colour that is already grey keeps its value. At strength 1
    // pure red becomes 0.299 in all three channels; alpha is kept.
    float grey = color.r * 0.299f + color.g * 0.587f + color.b * 0.114f;
    auto blend = [&](float channel) { return channel + (grey - channel) * strength; };
    return Color{blend(color.r), blend(color.g), blend(color.b), color.a};
}

}  // namespace

void Image::SetSprite(std::string_view path) {
    if (path == _sprite) {
        return;
    }
    _sprite.assign(path);
    RedrawMark::Set();
    // Clearing the backend pointer is what makes Texture load the new path; otherwise the same
    // backend would match and the empty handle would be returned.
    _texture = TextureHandle{};
    _textureBackend = nullptr;
}

const Material& Image::GetMaterial() const {
    const Material* material = _material.Get();
    return material != nullptr ? *material : Material::Default();
}

void Image::SetMaterial(const Material* material) {
    if (_material.Get() != material) {
        _material = ObjectRef<const Material>(material);
        RedrawMark::Set();
    }
}

void Image::SetFillAmount(float amount) {
    RedrawMark::Assign(_fillAmount, std::clamp(amount, 0.0f, 1.0f));
}

void Image::SetSlice(const RectOffset& border) {
    // The comparison turns NaN into 0 as well as negative widths.
    auto side = [](float width) { return width > 0.0f ? width : 0.0f; };
    RedrawMark::Assign(
        _slice, RectOffset{side(border.left), side(border.right), side(border.top), side(border.bottom)});
}

const TextureHandle& Image::Texture(IRenderBackend& backend) {
    // One load per sprite and backend. An invalid handle is cached too, so a failed load is not
    // repeated on each draw.
    if (_textureBackend != &backend) {
        _textureBackend = &backend;
        _texture = _sprite.empty() ? TextureHandle{} : backend.LoadTexture(_sprite);
    }
    return _texture;
}

void Image::Draw(UiDrawContext& context) {
    if (GetRectTransform() == nullptr) {
        return;
    }
    Rect destination = context.ToScreen(context.rect);
    Color color = DrawColor(context.alpha);
    float greyscale = GetMaterial().GreyscaleStrength();
    if (_sprite.empty()) {
        Rect part = _fill == FillMethod::None ? destination : FilledPart(destination, _fill, _fillAmount);
        context.backend.FillRect(part, greyscale > 0.0f ? Greyed(color, greyscale) : color);
        return;
    }
    const TextureHandle& texture = Texture(context.backend);
    if (!texture.Valid()) {
        return;
    }
    ImageStyle style;
    style.tint = color;
    style.greyscale = greyscale;
    style.fill = _fill;
    style.fillAmount = _fillAmount;
    style.slice = _slice;
    // Like a label's font size, the border follows the canvas and the object's own scale (a window
    // that pops up scales as a whole).
    style.sliceScale = context.Scale() * context.worldScaleY;
    // IsSliced examines the style, so the slice has to be filled in before this test.
    const bool fitted = _preserveAspect && !DrawLayout::IsSliced(style);
    context.backend.DrawImage(texture, fitted ? FitAspect(destination, texture) : destination, style);
}

}  // namespace Platform
