#include "game/ui/free_cell_view.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/injection/di_container.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

namespace Game::Code::Ui {
namespace {

void ClearFreeCellRaycastTargets(Platform::SceneObject& object) {
    for (Platform::Graphic* graphic : object.GetComponents<Platform::Graphic>()) {
        graphic->SetRaycastTarget(false);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Platform::SceneObject& child = object.ChildAt(i);
        if (child.ActiveSelf()) {
            ClearFreeCellRaycastTargets(child);
        }
    }
}

}  // namespace

FreeCellView::FreeCellView(const FreeCellView& other) : CopyableComponent(other) {}

FreeCellView& FreeCellView::CreateFreeCell(const FreeCellView& freeCellTemplate,
                                           Platform::Transform& parent) {
    FreeCellView& freeCell = Platform::SceneObject::Instantiate(freeCellTemplate, parent.GetSceneObject());
    freeCell.GetSceneObject().SetName(OBJECT_NAME);
    ClearFreeCellRaycastTargets(freeCell.GetSceneObject());
    freeCell.SetActive(false);
    return freeCell;
}

void FreeCellView::InjectFrom(const Platform::DiContainer& container) {
    _tweenManager = &container.Resolve<Platform::TweenManager>();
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
    SetPosition(startPosition);
    SetActive(true);
    _isInMoving = true;
    Platform::ObjectRef<FreeCellView> self(this);
    _tweenManager->Move(GetTransform(), targetPosition, time)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            if (self) {
                self->_isInMoving = false;
                self->_landed.Raise();
            }
            if (onComplete) {
                onComplete();
            }
        });
}

void FreeCellView::OnEnable() {
    ItemCellView::OnEnable();
    _pickedUp.Raise();
}

}  // namespace Game::Code::Ui
