/*
 * Validates and stores the process-wide text scale and restores the defaults; a rejected scale
 * throws before anything changes.
 */
#include "platform/core/display_preferences.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/redraw_mark.h"

namespace Platform {

void DisplayPreferences::SetTextScale(float scale) {
    if (!std::isfinite(scale) || !(scale > 0.0f)) {
        throw std::invalid_argument("DisplayPreferences::SetTextScale: " + std::to_string(scale) +
                                    " is not a text scale; give a positive factor such as 1.25");
    }
    RedrawMark::Assign(_textScale, scale);
}

void DisplayPreferences::Reset() {
    // Uses the setter so that a changed scale marks the screen for redrawing.
    SetTextScale(NORMAL_TEXT_SCALE);
    _reduceMotion = false;
}

}  // namespace Platform
