#pragma once

#include <functional>
#include <vector>

#include "game/ui/item_cell_event.h"
#include "game/ui/item_cell_view.h"
#include "platform/math/vector.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"

namespace Game::Code::Ui {

// The scene's floating item cell: it shows the dragged item under the pointer and, after a drop or a
// tap, flies to where the item goes. It is never found under the pointer, so it hides no drop target.
// The scene's free cell also keeps a pool of copies of itself, so that every flight and every drag has
// a cell of its own (quick fingers start several at once); the views and the table drop area rent them.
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
    // Tells of a refused drop: the cell shakes sideways where it is for SHAKE_TIME seconds, then flies
    // to `targetPosition` as Move does. The pool's DropRefused is raised.
    void ShakeThenMove(const Platform::Vector3& targetPosition, float time, std::function<void()> onComplete);
    static constexpr float SHAKE_TIME = 0.24f;
    // A flight of Move is under way.
    bool IsInMoving() const { return _isInMoving; }

    // --- The pool (called on the scene's free cell) --------------------------------------------------

    // A cell for one flight: this one when idle (hidden, not flying), else an idle copy, else a new
    // copy. It is shown at once; hiding it gives it back. `carrying` (may be nullptr) is the cell whose
    // item it carries. Throws std::logic_error when this cell was not injected.
    FreeCellView& RentForFlight(const ItemCellView* carrying);
    // As RentForFlight, for the drag of `source`: the cell follows that drag until a flight starts on
    // it or `source` is dragged again.
    FreeCellView& RentForDrag(const ItemCellView& source);
    // The cell rented for the last drag of `source` while no flight has taken it over, else nullptr.
    FreeCellView* DragCellOf(const ItemCellView& source);
    // Whether a shown cell of the pool carries the item of `cell`.
    bool Carries(const ItemCellView& cell);
    // This cell and its copies, in creation order.
    std::vector<FreeCellView*> PoolCells();
    // The first cell of the pool, in creation order, for which `matches` holds, else nullptr; unlike
    // PoolCells it allocates nothing, so a drag's every move may ask.
    template <class Predicate>
    FreeCellView* FindInPool(Predicate&& matches) {
        if (matches(*this)) {
            return this;
        }
        for (const auto& copy : _copies) {
            if (copy && matches(*copy.Get())) {
                return copy.Get();
            }
        }
        return nullptr;
    }

    // What happens to the carried item, for those who follow it (the level's sounds): the cell shows
    // up to carry an item; a drop area takes the item (it flies to its cell) or refuses it (it flies
    // back); a flight of Move ends. A copy's events are the scene's free cell's: they tell of every
    // cell of the pool.
    Game::Ui::ItemCellEvent<>& PickedUp() { return Owner()._pickedUp; }
    Game::Ui::ItemCellEvent<>& Dropped() { return Owner()._dropped; }
    Game::Ui::ItemCellEvent<>& DropRefused() { return Owner()._dropRefused; }
    Game::Ui::ItemCellEvent<>& Landed() { return Owner()._landed; }

protected:
    void OnEnable() override;

private:
    bool Idle() const;
    void ShakeStep(int step, Platform::Vector3 home, float amplitude, Platform::Vector3 target, float time,
                   std::function<void()> onComplete);
    FreeCellView& Owner() { return _owner ? *_owner : *this; }

    Platform::TweenManager* _tweenManager = nullptr;
    const Platform::DiContainer* _container = nullptr;
    bool _isInMoving = false;
    // What a rented cell carries, and the drag it follows (empty once a flight takes it over).
    Platform::ObjectRef<const ItemCellView> _carrying;
    Platform::ObjectRef<const ItemCellView> _followsDragOf;
    // Copies made when this cell was busy; only the scene's free cell has any, and it is their owner.
    std::vector<Platform::ObjectRef<FreeCellView>> _copies;
    Platform::ObjectRef<FreeCellView> _owner;
    Game::Ui::ItemCellEvent<> _pickedUp;
    Game::Ui::ItemCellEvent<> _dropped;
    Game::Ui::ItemCellEvent<> _dropRefused;
    Game::Ui::ItemCellEvent<> _landed;
};

}  // namespace Game::Code::Ui
