#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "cli/game_options.h"

// Frames the bot looks at each result when it takes screenshots, so the result's effect is caught.
inline constexpr int SCREENSHOT_RESULT_LOOK_FRAMES = 30;

// Plays `autoplay.levels` levels of the game with the bot, with the run's options (window or headless,
// data folder, content, services). Writes "level N complete" per level and, last, "autoplay: completed
// N levels in F frames" to `out`; the reason of a failure, and the game's warnings and errors, to `err`.
// With `phaseScreenshots` (a run with a window), saves a screenshot of each phase of play there (the
// bot then looks at each result for a moment and repeats an intermediate recipe of each level, so its
// preview shows) and names on `err` every phase that did not show. With `settingsScreenshots` the bot does
// not play: the settings window is opened and saved there, in normal and in large text, and the run ends.
// Returns the process exit code: 0 when every level was completed (and every picture saved), 1 otherwise.
int RunAutoplayCommand(const GameOptions& options, Game::Autoplay::AutoplaySettings autoplay,
                       const std::optional<std::filesystem::path>& phaseScreenshots, std::ostream& out,
                       std::ostream& err,
                       const std::optional<std::filesystem::path>& settingsScreenshots = std::nullopt);
