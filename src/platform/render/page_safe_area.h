#pragma once

#include <optional>

#include "platform/render/screen_metrics.h"

namespace Platform {

// In the browser: the safe area (notch, gesture bar) as the page reads it now from CSS
// env(safe-area-inset-*), in canvas pixels; nullopt when the page does not tell or tells something
// malformed. On the desktop always nullopt (the window has no covered margins).
std::optional<SafeAreaInsets> ReadPageSafeArea();

}  // namespace Platform
