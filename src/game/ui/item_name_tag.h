#pragma once

#include "game/ui/item_cell_view.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// A small tag with an item's name that shows above a cell once the cell has been held still for
// HOLD_TIME seconds, and goes when the press ends. The owner of the cells reports the press and its
// end; the tag's own object stays active, its bubble is what shows.
class ItemNameTag final : public Platform::CopyableComponent<ItemNameTag> {
public:
    static constexpr float HOLD_TIME = 0.5f;

    ItemNameTag() = default;
    // A copy takes the scene data only.
    ItemNameTag(const ItemNameTag& other)
        : CopyableComponent(other), _bubble(other._bubble), _text(other._text) {}

    // Scene data: the bubble that is shown (its pivot goes just above the cell) and its text.
    Platform::SceneObject* Bubble() const { return _bubble.Get(); }
    void SetBubble(Platform::SceneObject* bubble) { _bubble = bubble; }
    Platform::Text* NameText() const { return _text.Get(); }
    void SetNameText(Platform::Text* text) { _text = text; }

    // A press on `cell` began: its hold time starts now, and any tag on show goes.
    void BeginHold(const ItemCellView& cell);
    // The press on `cell` ended (a release or a move); true when its tag was on show.
    bool EndHold(const ItemCellView& cell);
    // Whether the tag is on show, and for which cell.
    bool Shown() const { return _bubble && _bubble->ActiveSelf(); }
    const ItemCellView* HeldCell() const { return _held.Get(); }

    void Update(float deltaTime) override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void Awake() override { Hide(); }

private:
    void Show(const ItemCellView& cell);
    void Hide();

    Platform::ObjectRef<Platform::SceneObject> _bubble;
    Platform::ObjectRef<Platform::Text> _text;
    Platform::ObjectRef<const ItemCellView> _held;
    float _heldFor = 0.0f;
};

}  // namespace Game::Ui
