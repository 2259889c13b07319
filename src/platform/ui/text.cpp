/*
 * Draws a label through the render backend, with its pixel size worked out from the font size, the
 * player's text scale and the canvas scale. Draw refreshes size and colour in the stored style
 * each time, while DrawnStyle changes a copy.
 */
#include "platform/ui/text.h"

#include <stdexcept>
#include <string>

#include "platform/core/display_preferences.h"
#include "platform/core/redraw_mark.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace Platform {

Text::Text() : CopyableComponent<Text, Graphic>(false) {
    SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
}

void Text::SetFontSize(float size) {
    // The negated test rejects NaN as well as zero and negative sizes.
    if (!(size > 0.0f)) {
        throw std::invalid_argument("Text::SetFontSize: " + std::to_string(size) +
                                    " is not a font size; give a positive height");
    }
    RedrawMark::Assign(_fontSize, size);
}

void Text::Draw(UiDrawContext& context) {
    if (GetRectTransform() == nullptr || _text.empty()) {
        return;
    }
    // Pixels per world unit times world units per own unit: 2 and 0.5 leave a size of 40 at 40
    // pixels when the text scale is 1.
    _style.size = DrawnFontSize(context.Scale() * context.worldScaleY);
    _style.color = DrawColor(context.alpha);
    context.backend.DrawText(_text, context.ToScreen(context.rect), _style);
}

float Text::DrawnFontSize(float pixelsPerUnit) const {
    return _fontSize * DisplayPreferences::TextScale() * pixelsPerUnit;
}

TextStyle Text::DrawnStyle(float pixelsPerUnit) const {
    TextStyle style = _style;
    style.size = DrawnFontSize(pixelsPerUnit);
    return style;
}

}  // namespace Platform
