/*
 * Moves floating item cells by tweens and lends them out from a pool, so that several can be under
 * way at once. The scene's cell owns the pool: a rent takes an idle cell or clones a new one, and
 * hiding a cell that isn't flying makes it available again. Move and ShakeThenMove mark the cell
 * as moving until their tween callbacks finish. Copies raise their events on the owner, so one set
 * of listeners hears them all. InjectFrom must run before a cell is rented from or flown.
 */
#include "game/ui/free_cell_view.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/injection/di_container.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

namespace Game::Code::Ui {
namespace {

void ClearFreeCellRaycastTargets(Platform::SceneObject& object) {
    for (Platform::Graphic* graphic : object.GetComponents<Platform::Graphic>()) {
        graphic->SetRaycastTarget(false);
    }
    // An inactive child is skipped with its whole subtree, so the graphics below it keep their
    // flags.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Platform::SceneObject& child = object.ChildAt(i);
        if (child.ActiveSelf()) {
            ClearFreeCellRaycastTargets(child);
        }
    }
}

}  // namespace

// Passes on just the base part: the pool, owner, container and flight state start empty.
// RentForFlight sets up what a pooled copy needs.
FreeCellView::FreeCellView(const FreeCellView& other) : CopyableComponent(other) {}

FreeCellView& FreeCellView::CreateFreeCell(const FreeCellView& freeCellTemplate,
                                           Platform::Transform& parent) {
    FreeCellView& freeCell = Platform::SceneObject::Instantiate(freeCellTemplate, parent.GetSceneObject());
    freeCell.GetSceneObject().SetName(OBJECT_NAME);
    // RentForFlight clones this cell without clearing flags again, so it counts on this having
    // been done.
    ClearFreeCellRaycastTargets(freeCell.GetSceneObject());
    freeCell.SetActive(false);
    return freeCell;
}

void FreeCellView::InjectFrom(const Platform::DiContainer& container) {
    _tweenManager = &container.Resolve<Platform::TweenManager>();
    // Kept to inject copies made later, so the container must outlive the renting.
    _container = &container;
    ItemCellView::InjectFrom(container);
}

void FreeCellView::SetPosition(const Platform::Vector3& position) {
    if (_isInMoving) {
        return;
    }
    GetTransform().SetPosition(position);
}

void FreeCellView::Move(const Platform::Vector3& startPosition, const Platform::Vector3& targetPosition,
                        float time, std::function<void()> onComplete) {
    if (_tweenManager == nullptr) {
        throw std::logic_error("FreeCellView at '" + GetSceneObject().Path() +
                               "' has no tween manager; inject the free cell before it flies");
    }
    // Must come before `_isInMoving` is set, because SetPosition ignores a moving cell. If a
    // flight is already under way, the new one starts from where the cell is.
    SetPosition(startPosition);
    SetActive(true);
    _isInMoving = true;
    // From here DragCellOf no longer finds this cell, so further moves of that drag can't claim
    // it.
    _followsDragOf.Reset();
    Platform::ObjectRef<FreeCellView> self(this);
    _tweenManager->Move(GetTransform(), targetPosition, time)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            if (self) {
                // Cleared before the event and the callback, so either may start another flight or
                // hide the cell and find it idle. Landing doesn't hide the cell; it stays rented
                // until somebody does. `onComplete` runs even if the cell was destroyed meanwhile.
                self->_isInMoving = false;
                self->Landed().Raise();
            }
            if (onComplete) {
                onComplete();
            }
        });
}

void FreeCellView::ShakeThenMove(const Platform::Vector3& targetPosition, float time,
                                 std::function<void()> onComplete) {
    if (_tweenManager == nullptr) {
        throw std::logic_error("FreeCellView at '" + GetSceneObject().Path() +
                               "' has no tween manager; inject the free cell before it shakes");
    }
    DropRefused().Raise();
    const Platform::Vector3 home = GetTransform().Position();
    // A cell 100 wide swings by 12, so its legs end at +12, -12, +7.2 and 0. Without a
    // RectTransform the amplitude stays 0, and the cell just waits out the shake before flying.
    float amplitude = 0.0f;
    if (const auto* rect = dynamic_cast<const Platform::RectTransform*>(&GetTransform())) {
        amplitude = 0.12f * rect->WorldRect().width;
    }
    SetActive(true);
    _isInMoving = true;
    _followsDragOf.Reset();
    ShakeStep(0, home, amplitude, targetPosition, time, std::move(onComplete));
}

void FreeCellView::ShakeStep(int step, Platform::Vector3 home, float amplitude, Platform::Vector3 target,
                             float time, std::function<void()> onComplete) {
    // Right, left, right, back to the middle: four quick legs.
    static constexpr float OFFSETS[] = {1.0f, -1.0f, 0.6f, 0.0f};
    static constexpr int STEPS = 4;
    // After the last leg the flag is cleared first, otherwise Move would ignore `home` as the
    // start.
    if (step == STEPS) {
        _isInMoving = false;
        Move(home, target, time, std::move(onComplete));
        return;
    }
    Platform::ObjectRef<FreeCellView> self(this);
    // Legs are measured from `home`, not from the current position, so offsets don't add up. One
    // leg takes 0.24 / 4 = 0.06 s.
    Platform::Vector3 leg = home;
    leg.x += OFFSETS[step] * amplitude;
    _tweenManager->Move(GetTransform(), leg, SHAKE_TIME / STEPS)
        .OnComplete(
            [self, step, home, amplitude, target, time, onComplete = std::move(onComplete)]() mutable {
                if (self) {
                    self->ShakeStep(step + 1, home, amplitude, target, time, std::move(onComplete));
                } else if (onComplete) {
                    // The cell was destroyed during the shake: the remaining legs and the flight
                    // are dropped, but the caller still hears that it is over.
                    onComplete();
                }
            });
}

void FreeCellView::OnEnable() {
    ItemCellView::OnEnable();
    PickedUp().Raise();
}

// Being hidden isn't enough: the tween of a cell hidden in flight is still running and would drag
// the next renter's item along.
bool FreeCellView::Idle() const {
    return !GetSceneObject().ActiveSelf() && !_isInMoving;
}

FreeCellView& FreeCellView::RentForFlight(const ItemCellView* carrying) {
    if (_container == nullptr) {
        throw std::logic_error("FreeCellView at '" + GetSceneObject().Path() +
                               "' has no pool yet; inject the scene's free cell before renting from it");
    }
    FreeCellView* rented = FindInPool([](const FreeCellView& cell) { return cell.Idle(); });
    if (rented == nullptr) {
        Platform::SceneObject& parent = *GetSceneObject().Parent();
        rented = &Platform::SceneObject::Instantiate(*this, parent);
        // This cell counts as number one, so with no copies yet the first is named "FreeCell 2".
        rented->GetSceneObject().SetName(std::string(OBJECT_NAME) + " " + std::to_string(_copies.size() + 2));
        rented->InjectFrom(*_container);
        // Hidden until rented below, so that showing it tells of the pick-up, to the owner's followers.
        rented->SetActive(false);
        rented->_owner = this;
        _copies.emplace_back(rented);
    }
    // Set anew on each rent but not cleared when the cell is hidden, which is why Carries also
    // checks Idle.
    rented->_carrying = carrying;
    rented->_followsDragOf.Reset();
    rented->SetActive(true);
    return *rented;
}

FreeCellView& FreeCellView::RentForDrag(const ItemCellView& source) {
    // The predicate returns false on purpose, so the search visits the whole pool and detaches
    // earlier cells from this source. Otherwise DragCellOf could find a cell from a previous drag.
    FindInPool([&source](FreeCellView& cell) {
        if (cell._followsDragOf.Get() == &source) {
            cell._followsDragOf.Reset();
        }
        return false;
    });
    FreeCellView& rented = RentForFlight(&source);
    // Set after RentForFlight, which resets this field.
    rented._followsDragOf = &source;
    return rented;
}

FreeCellView* FreeCellView::DragCellOf(const ItemCellView& source) {
    return FindInPool([&source](const FreeCellView& cell) { return cell._followsDragOf.Get() == &source; });
}

bool FreeCellView::Carries(const ItemCellView& cell) {
    return FindInPool([&cell](const FreeCellView& pooled) {
               return pooled._carrying.Get() == &cell && !pooled.Idle();
           }) != nullptr;
}

std::vector<FreeCellView*> FreeCellView::PoolCells() {
    std::vector<FreeCellView*> cells{this};
    // Destroyed copies are skipped but stay in `_copies`, so the numbers in new names keep rising.
    for (const auto& copy : _copies) {
        if (copy) {
            cells.push_back(copy.Get());
        }
    }
    return cells;
}

}  // namespace Game::Code::Ui
