#pragma once

#include <string_view>

#include <string>

#include "game/misc/player_profile.h"
#include "platform/injection/lifecycle.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The level caption of the header: the number of the level being played, in the windows' format.
class LevelCaptionView final : public Platform::CopyableComponent<LevelCaptionView>,
                               public Platform::IInjectable {
public:
    static constexpr std::string_view DAILY_DISH_CAPTION = "Daily";
    static constexpr std::string_view FREE_KITCHEN_CAPTION = "Free";

    LevelCaptionView() = default;
    LevelCaptionView(const LevelCaptionView& other) = default;

    // The caption of a 1-based level number: "# " and the number in plain decimal ("# 5").
    static std::string Format(int levelNum);

    // Shows the profile's current level number. Throws std::logic_error when the label is not set.
    void Construct(const Misc::PlayerProfile& playerProfile);
    // Construct with the profile of the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Scene data.
    Platform::Text* Label() const { return _text.Get(); }
    void SetLabel(Platform::Text* text) { _text = text; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::ObjectRef<Platform::Text> _text;
};

}  // namespace Game::Ui
