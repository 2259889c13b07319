#pragma once

#include "platform/injection/lifecycle.h"
#include "platform/reactive/frame_streams.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_line_connector.h"

namespace Game::Tools {

// A connector line that is shown only while everything it connects is active: when it starts, its
// object's active flag is tied to the AND of the connected rectangles' activity. With an activity
// controller image, it is also shown every frame exactly while that image is enabled and active in
// the hierarchy. Each mechanism writes the flag when its own input changes (or differs, for the
// controller), so the last write wins.
class UiLineConnectorModified final
    : public Platform::CopyableComponent<UiLineConnectorModified, Platform::UiLineConnector>,
      public Platform::IInjectable {
public:
    UiLineConnectorModified() = default;
    // A copy keeps the settings (rectangles, controller) but none of the subscriptions.
    UiLineConnectorModified(const UiLineConnectorModified& other);
    ~UiLineConnectorModified() override = default;

    // The image whose visibility the connector copies every frame; nullptr for none (scene data).
    Platform::Image* ActivityController() const { return _activityController.Get(); }
    void SetActivityController(Platform::Image* controller) { _activityController = controller; }

    // The streams the controller's per-frame check runs on.
    void Construct(const Platform::FrameStreams& frameStreams) { _frameStreams = &frameStreams; }
    // Takes the frame streams from the container when it has them.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Shows the connector exactly while the controller image is enabled and active in the hierarchy;
    // a controller that was destroyed counts as hidden. Writes the flag only when it differs.
    void Tick();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // Ties the activity to the connected rectangles and, with a controller, starts the per-frame
    // check. Throws std::logic_error for a controller without frame streams (Construct not called).
    void Start() override;

private:
    Platform::ObjectRef<Platform::Image> _activityController;
    const Platform::FrameStreams* _frameStreams = nullptr;
    Platform::Subscription _activitySubscription;
    Platform::Subscription _tickSubscription;
};

}  // namespace Game::Tools
