/*
 * Translates between layer numbers, names and query masks. One table, built on first use and
 * indexed by layer number, backs both lookup directions. GetMask sets bits through NameToLayer,
 * and Contains reads a bit back without the table.
 */
#include "platform/physics2d/layer_mask.h"

#include <cstdint>

namespace Platform {

const std::array<std::string_view, LayerMask::LAYER_COUNT>& LayerMask::Names() {
    static const std::array<std::string_view, LAYER_COUNT> names = [] {
        std::array<std::string_view, LAYER_COUNT> table{};
        table[DEFAULT_LAYER] = "Default";
        table[UI_LAYER] = "UI";
        return table;
    }();
    return names;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty view in the table, so an empty name would otherwise match layer
    // 1.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        return {};
    }
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "UI" together give 1 + 32 = 33; repeating a name changes nothing.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return static_cast<int>(mask);
}

bool LayerMask::Contains(int mask, int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        return false;
    }
    // The cast turns ALL_LAYERS (-1) into 32 set bits, and the shift binds tighter than `&`, so
    // the wanted bit is at the bottom when it is tested.
    return (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer) & 1u) != 0;
}

}  // namespace Platform
