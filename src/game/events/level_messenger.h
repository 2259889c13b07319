#pragma once

#include "game/events/level_events.h"
#include "toolkit/event_system/messenger.h"

namespace Game::Events::Level {

// The scene scope's hub for level events; one per level.
class LevelMessenger final : public Tarnel::EventSystem::Messenger<ILevelEvent> {};

}  // namespace Game::Events::Level
