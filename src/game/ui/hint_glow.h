#pragma once

#include <string>
#include <string_view>

#include "game/ui/item_cell_view.h"
#include "platform/scene/component.h"

namespace Game::Ui {

// The pulsing ring over an inventory cell that a hint points at: orange while the hint shows part of
// a recipe, green once it shows the whole recipe. It goes out by itself as soon as the player puts the
// item on the table (the cell turns ghostly) or the cell shows another item. It takes no touches.
class HintGlow final : public Platform::CopyableComponent<HintGlow> {
public:
    static constexpr std::string_view OBJECT_NAME = "HintGlow";
    static constexpr std::string_view SPRITE = "ui/hint_glow.png";
    // How far the ring reaches past the cell on each side, in reference pixels.
    static constexpr float OVERHANG = 14.0f;
    static constexpr float PULSES_PER_SECOND = 1.2f;
    static constexpr float PULSE_SCALE = 0.06f;

    HintGlow() = default;
    HintGlow(const HintGlow& other) = default;

    // Lights the glow of `cell` (made on first use) for the item the cell shows now.
    static HintGlow& Light(ItemCellView& cell, bool wholeRecipe);
    // The lit glow of `cell`, or nullptr.
    static HintGlow* LitOn(const ItemCellView& cell);
    // Puts out every glow under `root`.
    static void PutOutAll(Platform::SceneObject& root);

    bool IsLit() const;
    // Shows the whole recipe (green), not only a part of it.
    bool WholeRecipe() const { return _wholeRecipe; }
    const std::string& ItemId() const { return _itemId; }
    void PutOut();

protected:
    void Update(float deltaTime) override;

private:
    std::string _itemId;
    bool _wholeRecipe = false;
    float _phase = 0.0f;
};

}  // namespace Game::Ui
