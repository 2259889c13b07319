#pragma once

#include <functional>

#include "game/ui/item_cell_event.h"
#include "game/ui/item_cell_view.h"
#include "platform/math/vector.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"

namespace Game::Code::Ui {

// The one floating item cell of a scene: it shows the dragged item under the pointer and, after a drop
// or a tap, flies to where the item goes. It is never found under the pointer, so it hides no drop
// target. The inventory view, the cooking table view and the table drop area share it.
class FreeCellView final : public Platform::CopyableComponent<FreeCellView, Game::Ui::ItemCellView> {
public:
    // The name of the scene's free cell.
    static constexpr const char* OBJECT_NAME = "FreeCell";

    FreeCellView() = default;
    // A copy takes the cell's scene data; it is not flying and has no tween manager yet.
    FreeCellView(const FreeCellView& other);
    ~FreeCellView() override = default;

    // Builds the scene's free cell: a copy of `freeCellTemplate` under `parent` named "FreeCell", with
    // the raycast-target flag of every graphic on it and its active descendants cleared, deactivated.
    static FreeCellView& CreateFreeCell(const FreeCellView& freeCellTemplate, Platform::Transform& parent);

    // Takes the tween manager of the container, then sets the cell up as every item cell.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Puts the free cell at a world position, unless it is flying.
    void SetPosition(const Platform::Vector3& position);
    // Activates the cell and flies it from `startPosition` (ignored during a flight) to
    // `targetPosition` in `time` seconds with the default easing; `onComplete` (may be empty) runs at
    // the end. Throws std::logic_error when the cell was not injected.
    void Move(const Platform::Vector3& startPosition, const Platform::Vector3& targetPosition, float time,
              std::function<void()> onComplete);
    // A flight of Move is under way.
    bool IsInMoving() const { return _isInMoving; }

    // What happens to the carried item, for those who follow it (the level's sounds): the cell shows
    // up to carry an item; a drop area takes the item (it flies to its cell) or refuses it (it flies
    // back); a flight of Move ends.
    Game::Ui::ItemCellEvent<>& PickedUp() { return _pickedUp; }
    Game::Ui::ItemCellEvent<>& Dropped() { return _dropped; }
    Game::Ui::ItemCellEvent<>& DropRefused() { return _dropRefused; }
    Game::Ui::ItemCellEvent<>& Landed() { return _landed; }

protected:
    void OnEnable() override;

private:
    Platform::TweenManager* _tweenManager = nullptr;
    bool _isInMoving = false;
    Game::Ui::ItemCellEvent<> _pickedUp;
    Game::Ui::ItemCellEvent<> _dropped;
    Game::Ui::ItemCellEvent<> _dropRefused;
    Game::Ui::ItemCellEvent<> _landed;
};

}  // namespace Game::Code::Ui
