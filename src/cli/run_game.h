#pragma once

#include "cli/game_options.h"

// Runs the game with the chosen options until the window closes or the frame budget is spent.
// Returns the process exit code.
int RunGame(const GameOptions& options);
