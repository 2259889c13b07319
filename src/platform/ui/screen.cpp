/*
 * Holds the process-wide screen description and a version counter that lets readers notice changes
 * by comparison. Changes go through Set, whether they come from the metrics subscription or from a
 * Scope, so validation, clipping, the version step and the redraw mark apply to each of them.
 */
#include "platform/ui/screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/redraw_mark.h"
#include "platform/render/screen_metrics.h"

namespace Platform {
namespace {

struct ScreenState {
    ScreenInfo info;
    std::uint64_t version = 1;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

Rect ClipToScreen(const Rect& area, const Vector2Int& size) {
    // The upper edges are clamped from the lower ones up, so sizes cannot go negative. On a 1080
    // wide screen, x -20 with width 1100 becomes 0..1080, and an area starting at 1200 becomes
    // empty at 1080.
    float minX = std::clamp(area.x, 0.0f, static_cast<float>(size.x));
    float minY = std::clamp(area.y, 0.0f, static_cast<float>(size.y));
    float maxX = std::clamp(area.x + area.width, minX, static_cast<float>(size.x));
    float maxY = std::clamp(area.y + area.height, minY, static_cast<float>(size.y));
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

void Screen::Set(const ScreenInfo& info) {
    if (info.size.x < 1 || info.size.y < 1) {
        throw std::invalid_argument("Screen::Set: the screen size " + std::to_string(info.size.x) + "x" +
                                    std::to_string(info.size.y) + " is below 1x1; report the drawable size");
    }
    ScreenState& state = State();
    state.info = info;
    state.info.safeArea = ClipToScreen(info.safeArea, info.size);
    if (state.info.dpi <= 0.0f) {
        state.info.dpi = REFERENCE_DPI;
    }
    ++state.version;
    RedrawMark::Set();
}

const ScreenInfo& Screen::Current() {
    return State().info;
}

Rect Screen::SafeArea() {
    const ScreenInfo& info = Current();
    // This also covers an area that clipping left empty.
    if (info.safeArea.width <= 0.0f || info.safeArea.height <= 0.0f) {
        return Rect{0.0f, 0.0f, static_cast<float>(info.size.x), static_cast<float>(info.size.y)};
    }
    return info.safeArea;
}

std::uint64_t Screen::Version() {
    return State().version;
}

Subscription Screen::Follow(const ScreenMetrics& metrics) {
    // The metrics own the size property, so this callback cannot outlive them.
    return metrics.Size().Subscribe([&metrics](const Vector2Int& size) {
        if (size.x >= 1 && size.y >= 1) {
            Set(ScreenInfo{size, metrics.SafeArea(), metrics.Dpi()});
        }
    });
}

Screen::Scope::Scope(const ScreenInfo& info) : _previous(Current()) {
    // If this throws, the screen is still unchanged and the destructor does not run.
    Set(info);
}

Screen::Scope::~Scope() {
    // Restoring advances the version too, so readers lay out again for the old screen.
    Set(_previous);
}

}  // namespace Platform
