#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

namespace Platform {

// The scene's layers by name, and masks of layers for queries. A scene object sits on one layer
// (0..LAYER_COUNT-1); a mask has bit n set for layer n. The named layers are fixed: "Default" (0) and
// "UI" (5), the layer of pointer-driven 2D objects outside the canvas.
class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int UI_LAYER = 5;
    // A mask that lets every layer through.
    static constexpr int ALL_LAYERS = -1;

    LayerMask() = delete;

    // The layer that carries the name, or -1 when no layer does.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" for an unnamed layer or a number outside 0..LAYER_COUNT-1.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; a name no layer carries adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Whether the mask lets the layer through; never for a number outside 0..LAYER_COUNT-1.
    static bool Contains(int mask, int layer);

private:
    static const std::array<std::string_view, LAYER_COUNT>& Names();
};

}  // namespace Platform
