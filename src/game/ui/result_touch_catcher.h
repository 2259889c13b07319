#pragma once

#include "game/events/ui_events.h"
#include "game/events/ui_messenger.h"
#include "platform/injection/lifecycle.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/event_handlers.h"
#include "toolkit/event_system/event_subscription.h"

namespace Game::Ui {

// A click area over the play field that is present only while a cooked result waits to be taken, and
// hands every click on it to its click receiver (the table's result cell), so a click anywhere takes
// the result. Whatever it covers receives no gestures meanwhile.
class ResultTouchCatcher final : public Platform::CopyableComponent<ResultTouchCatcher>,
                                 public Platform::IInjectable,
                                 public Platform::IPointerClickHandler {
public:
    ResultTouchCatcher() = default;
    // A copy keeps the click receiver, not the subscription.
    ResultTouchCatcher(const ResultTouchCatcher& other);
    ~ResultTouchCatcher() override = default;

    // The component that receives the forwarded clicks (scene data); one that takes no clicks makes the
    // area swallow them.
    Platform::Component* ClickCatcher() const { return _clickCatcher.Get(); }
    void SetClickCatcher(Platform::Component* clickCatcher) { _clickCatcher = clickCatcher; }

    // Hides the area and follows TakeResultAwaitingStatusEvent for the area's lifetime. Throws
    // std::logic_error on a second call.
    void Construct(Events::Ui::UiMessenger& uiMessenger);
    void InjectFrom(const Platform::DiContainer& container) override;

    // The area is active exactly while a result waits.
    void OnResultTakeAwaitingStatus(const Events::Ui::TakeResultAwaitingStatusEvent& evnt);
    // Delivers the click to the receiver when it takes clicks.
    void OnPointerClick(Platform::PointerEventData& eventData) override;

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::ObjectRef<Platform::Component> _clickCatcher;
    Tarnel::EventSystem::EventSubscription _awaitingSubscription;
};

}  // namespace Game::Ui
