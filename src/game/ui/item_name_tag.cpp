/*
 * Times the press on one cell and shows its name bubble when the hold lasts long enough. BeginHold
 * stores the cell and zeroes the time, Update adds frame time until it calls Show, and EndHold
 * hides the bubble. The bubble's active flag is the only record of whether the tag is on show.
 */
#include "game/ui/item_name_tag.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/rect_transform.h"

namespace Game::Ui {

namespace {

float WorldHeight(const Platform::Transform& transform) {
    const auto* rect = dynamic_cast<const Platform::RectTransform*>(&transform);
    return rect != nullptr ? rect->WorldRect().height : 0.0f;
}

}  // namespace

void ItemNameTag::BeginHold(const ItemCellView& cell) {
    Hide();
    _held = &cell;
    _heldFor = 0.0f;
}

bool ItemNameTag::EndHold(const ItemCellView& cell) {
    // A repeated end, or one for another cell, leaves the current hold alone.
    if (_held.Get() != &cell) {
        return false;
    }
    // Read before Hide(), which would make it false.
    const bool shown = Shown();
    _held.Reset();
    Hide();
    return shown;
}

void ItemNameTag::Update(float deltaTime) {
    if (!_held) {
        // The held cell went away with the press still down (its grid was rebuilt): no tag outlives it.
        if (Shown()) {
            Hide();
        }
        return;
    }
    if (Shown()) {
        return;
    }
    _heldFor += deltaTime;
    if (_heldFor >= HOLD_TIME) {
        Show(*_held);
    }
}

void ItemNameTag::Show(const ItemCellView& cell) {
    if (!_bubble || cell.Ingredient() == nullptr) {
        return;
    }
    if (_text) {
        _text->SetText(cell.Ingredient()->Name());
    }
    Platform::Vector3 above = cell.GetPosition();
    // Half of each height: a cell 100 high and a bubble 40 high give a lift of 70, so their edges
    // meet when both pivots are centred.
    above.y += 0.5f * (WorldHeight(cell.GetTransform()) + WorldHeight(_bubble->GetTransform()));
    _bubble->SetActive(true);
    _bubble->GetTransform().SetPosition(above);
}

void ItemNameTag::Hide() {
    if (_bubble) {
        _bubble->SetActive(false);
    }
}

void ItemNameTag::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_bubble);
    map.Remap(_text);
}

}  // namespace Game::Ui
