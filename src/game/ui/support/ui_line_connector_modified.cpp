/*
 * Drives a connector line's active flag from two sources. Start ties the flag to the combined
 * activity of the connected rectangles and then, for a set controller, runs Tick on the per-frame
 * stream. The frame streams therefore have to arrive before Start, through InjectFrom or
 * Construct.
 */
#include "game/ui/support/ui_line_connector_modified.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/support/reactive_additions.h"
#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/reactive/operators.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Tools {

// The subscriptions start out empty because their callbacks capture the original's `this`; the
// copy makes its own in Start.
UiLineConnectorModified::UiLineConnectorModified(const UiLineConnectorModified& other)
    : CopyableComponent(other),
      _activityController(other._activityController),
      _frameStreams(other._frameStreams) {}

void UiLineConnectorModified::InjectFrom(const Platform::DiContainer& container) {
    // A container without frame streams leaves the pointer unset, which Start rejects only when a
    // controller is set.
    if (const auto* frameStreams = container.TryResolve<Platform::FrameStreams>()) {
        Construct(*frameStreams);
    }
}

void UiLineConnectorModified::Start() {
    std::vector<const Platform::IReadOnlyReactiveProperty<bool>*> activities;
    bool missing = false;
    for (const auto& handle : Transforms()) {
        if (Platform::RectTransform* rect = handle.Get()) {
            activities.push_back(&ReactiveAdditions::ActivityChangedAsObservable(*rect));
        } else {
            missing = true;
        }
    }
    if (missing) {
        Platform::Log::Warning("UiLineConnectorModified: " + GetSceneObject().Path() +
                               " connects a rectangle that no longer exists; it is left out");
    }
    if (activities.empty()) {
        return;
    }

    auto setActive = [this](const bool& active) { GetSceneObject().SetActive(active); };
    if (activities.size() == 1) {
        _activitySubscription = activities.front()->Subscribe(setActive);
    } else {
        auto both = [](bool left, bool right) { return left && right; };
        Platform::Observable<bool> combined = Platform::CombineLatest(*activities[0], *activities[1], both);
        // Folds the remaining streams in one at a time: three rectangles give (a && b) && c, so a
        // single inactive one hides the line.
        for (std::size_t i = 2; i < activities.size(); ++i) {
            combined = Platform::CombineLatest(std::move(combined), *activities[i], both);
        }
        // The subscription keeps its own chain; the stream object itself may go.
        _activitySubscription = combined.Subscribe(setActive);
    }

    if (_activityController) {
        if (_frameStreams == nullptr) {
            throw std::logic_error("UiLineConnectorModified: " + GetSceneObject().Path() +
                                   " has an activity controller but no frame streams; call Construct "
                                   "(inject the scene) before it starts");
        }
        _tickSubscription = _frameStreams->EveryUpdate().Subscribe([this] { Tick(); });
    }
}

void UiLineConnectorModified::Tick() {
    const Platform::Image* controller = _activityController.Get();
    bool active = controller != nullptr && controller->IsEnabled() &&
                  controller->GetSceneObject().IsActiveInHierarchy();
    Platform::SceneObject& object = GetSceneObject();
    // Compares with the object's own flag because that is what SetActive writes; the in-hierarchy
    // state would differ every frame under an inactive parent.
    if (active != object.ActiveSelf()) {
        object.SetActive(active);
    }
}

void UiLineConnectorModified::RemapReferences(const Platform::CloneMap& map) {
    // The base class handles its own references. The controller belongs to this class and is
    // remapped here, or a cloned connector would keep following the original's image.
    UiLineConnector::RemapReferences(map);
    map.Remap(_activityController);
}

}  // namespace Game::Tools
