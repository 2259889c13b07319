#pragma once

#include <memory>
#include <ostream>

#include "cli/game_options.h"

namespace Game {
class GameApplication;
}

// Composes the game for the chosen options; nothing (with the content error's one line on `err`)
// when the content cannot be loaded.
std::unique_ptr<Game::GameApplication> CreateGame(const GameOptions& options, std::ostream& err);

// Runs the game with the chosen options until the window closes or the frame budget is spent. A run
// that started ends the process itself once the game is shut down and its services are closed (the
// window and renderer are left to the system); only a run that cannot start returns its exit code.
int RunGame(const GameOptions& options);
