#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "cli/game_options.h"

// The check of a count option: empty for a whole number from 1 on, otherwise what is wrong, naming the
// counted `things` ("levels", "frames").
std::string CheckPositiveCount(const std::string& text, const std::string& things);

// Plays `autoplay.levels` levels of the game with the bot, with the run's options (window or headless,
// data folder, content, services). Writes "level N complete" per level and, last, "autoplay: completed
// N levels in F frames" to `out`; the reason of a failure, and the game's warnings and errors, to `err`.
// Returns the process exit code: 0 when every level was completed, 1 otherwise.
int RunAutoplayCommand(const GameOptions& options, const Game::Autoplay::AutoplaySettings& autoplay,
                       std::ostream& out, std::ostream& err);
