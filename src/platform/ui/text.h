#pragma once

#include <string>
#include <string_view>

#include "platform/core/redraw_mark.h"
#include "platform/render/render_backend.h"
#include "platform/ui/graphic.h"

namespace Platform {

// A text label laid out inside its rectangle: font, size in reference units, colour, alignment and
// wrapping. Labels are not raycast targets unless set to be, so they never hide what lies under them.
class Text : public CopyableComponent<Text, Graphic> {
public:
    static constexpr float DEFAULT_FONT_SIZE = 40.0f;

    Text();
    Text(const Text& other) = default;

    const std::string& GetText() const { return _text; }
    // Copied into the label's own buffer, so a label that is set again and again (a recycled list cell)
    // stops allocating once it has held its longest text.
    void SetText(std::string_view text) { RedrawMark::Assign(_text, text); }
    // Content-relative path of a TrueType font; "" uses the backend's default font.
    const std::string& Font() const { return _style.font; }
    void SetFont(std::string font) { RedrawMark::Assign(_style.font, std::move(font)); }
    // Height of a line in reference units, before the player's text scale (DisplayPreferences). Throws
    // std::invalid_argument for a size that is not positive.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return _style.alignment; }
    void SetAlignment(TextAlignment alignment) { RedrawMark::Assign(_style.alignment, alignment); }
    TextVerticalAlignment VerticalAlignment() const { return _style.verticalAlignment; }
    void SetVerticalAlignment(TextVerticalAlignment alignment) {
        RedrawMark::Assign(_style.verticalAlignment, alignment);
    }
    // Wrap words at the rectangle's width; otherwise one line per '\n'.
    bool Wrap() const { return _style.wrap; }
    void SetWrap(bool wrap) { RedrawMark::Assign(_style.wrap, wrap); }

    // The pixel height the text is drawn at, with `pixelsPerUnit` output pixels per reference unit and
    // the player's text scale; and the whole style it is drawn with (for measuring).
    float DrawnFontSize(float pixelsPerUnit) const;
    TextStyle DrawnStyle(float pixelsPerUnit) const;

    void Draw(UiDrawContext& context) override;

private:
    std::string _text;
    float _fontSize = DEFAULT_FONT_SIZE;
    // Kept between frames so drawing does not copy the font path.
    TextStyle _style;
};

}  // namespace Platform
