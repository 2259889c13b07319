/*
 * Switches its own scene object on and off with the awaiting status and passes clicks on to
 * another component. Construct hides the object and subscribes, and from then on each status event
 * alone decides whether it is active.
 */
#include "game/ui/result_touch_catcher.h"

#include <stdexcept>
#include <string>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

ResultTouchCatcher::ResultTouchCatcher(const ResultTouchCatcher& other)
    : CopyableComponent(other),
      IInjectable(other),
      IPointerClickHandler(other),
      _clickCatcher(other._clickCatcher) {}

void ResultTouchCatcher::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_clickCatcher);
}

void ResultTouchCatcher::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Events::Ui::UiMessenger>());
}

void ResultTouchCatcher::Construct(Events::Ui::UiMessenger& uiMessenger) {
    // The live subscription doubles as the mark that setup has run.
    if (_awaitingSubscription.IsActive()) {
        throw std::logic_error("ResultTouchCatcher at '" + GetSceneObject().Path() +
                               "' was set up twice; inject it once");
    }
    GetSceneObject().SetActive(false);
    _awaitingSubscription = uiMessenger.Subscribe(this, &ResultTouchCatcher::OnResultTakeAwaitingStatus);
}

void ResultTouchCatcher::OnResultTakeAwaitingStatus(const Events::Ui::TakeResultAwaitingStatusEvent& evnt) {
    GetSceneObject().SetActive(evnt.AwaitingInProgress);
}

void ResultTouchCatcher::OnPointerClick(Platform::PointerEventData& eventData) {
    // The cast gives null both for an unset receiver and for a component that handles no clicks,
    // so either way the click ends here.
    if (auto* receiver = dynamic_cast<Platform::IPointerClickHandler*>(_clickCatcher.Get())) {
        receiver->OnPointerClick(eventData);
    }
}

}  // namespace Game::Ui
