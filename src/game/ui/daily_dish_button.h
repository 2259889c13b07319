#pragma once

#include "game/daily/daily_dish.h"
#include "game/misc/player_profile.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The header's daily dish button (found through the GameHeader on the same object): its badge shows
// "!" while today's dish waits and the streak of days once it is cooked; a click plays today's dish in
// a freshly built main scene, leaving the current level where it is.
class DailyDishButton final : public Platform::CopyableComponent<DailyDishButton>,
                              public Platform::IInjectable {
public:
    static constexpr Platform::Color WAITING_COLOR{0.9098f, 0.4549f, 0.2314f};  // #e8743b
    static constexpr Platform::Color DONE_COLOR{0.5412f, 0.3529f, 0.2314f};     // #8a5a3b

    DailyDishButton() = default;
    // A copy keeps the scene data, not the collaborators or the subscription.
    DailyDishButton(const DailyDishButton& other)
        : CopyableComponent(other), _badge(other._badge), _badgeText(other._badgeText) {}

    // Listens to the header's daily button and shows today's state. Throws std::logic_error without a
    // GameHeader with a daily button on this object, or for a second call.
    void Construct(Daily::DailyDish& dailyDish, Misc::PlayerProfile& playerProfile,
                   Platform::SceneLoader& sceneLoader);
    // Construct with the collaborators of the container; without a daily dish (a game without its
    // catalog) the button stays idle.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Plays today's dish unless it is done, one is being played, or a scene change is on its way.
    void Clicked();
    // Shows today's state on the badge.
    void Refresh();

    // Scene data (optional): the badge's disc and its text.
    void SetBadge(Platform::Graphic* badge) { _badge = badge; }
    void SetBadgeText(Platform::Text* text) { _badgeText = text; }
    Platform::Text* BadgeText() const { return _badgeText.Get(); }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::ObjectRef<Platform::Graphic> _badge;
    Platform::ObjectRef<Platform::Text> _badgeText;
    Daily::DailyDish* _dailyDish = nullptr;
    Misc::PlayerProfile* _playerProfile = nullptr;
    Platform::SceneLoader* _sceneLoader = nullptr;
    bool _leaving = false;
    Platform::Subscription _clickSubscription;
};

}  // namespace Game::Ui
