#include "game/ui/hint_service.h"

#include "platform/core/log.h"

namespace Game::Ui {

void HintService::ShowHint(std::string_view text) const {
    Platform::Log::Info(text);
}

}  // namespace Game::Ui
