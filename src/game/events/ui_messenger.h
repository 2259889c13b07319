#pragma once

#include "game/events/ui_events.h"
#include "toolkit/event_system/messenger.h"

namespace Game::Events::Ui {

// The scene scope's hub for UI requests between the play-field views; one per level.
class UiMessenger final : public Tarnel::EventSystem::Messenger<IUiEvent> {};

}  // namespace Game::Events::Ui
