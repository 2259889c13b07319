/*
 * Writes the header's caption once, when the component is injected: InjectFrom fetches the profile
 * and Construct turns its play mode into a level number or a fixed word.
 */
#include "game/ui/level_caption_view.h"

#include <stdexcept>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"

namespace Game::Ui {

std::string LevelCaptionView::Format(int levelNum) {
    return "# " + std::to_string(levelNum);
}

void LevelCaptionView::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Misc::PlayerProfile>());
}

// Nothing here refreshes the text afterwards, so a profile that changes later needs another
// Construct call, which is allowed.
void LevelCaptionView::Construct(const Misc::PlayerProfile& playerProfile) {
    if (!_text) {
        throw std::logic_error("LevelCaptionView: the label is missing; set 'text' in the scene");
    }
    switch (playerProfile.Mode()) {
        case Misc::PlayMode::Levels:
            _text->SetText(Format(playerProfile.CurrentLevelNum()));
            break;
        case Misc::PlayMode::DailyDish:
            _text->SetText(std::string(DAILY_DISH_CAPTION));
            break;
        case Misc::PlayMode::FreeKitchen:
            _text->SetText(std::string(FREE_KITCHEN_CAPTION));
            break;
    }
}

void LevelCaptionView::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_text);
}

}  // namespace Game::Ui
