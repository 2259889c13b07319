#pragma once

#include <nlohmann/json.hpp>

#include "app/game_application.h"

namespace Web {

// What the page shows of the game, as one JSON object for the page's scripts and tests:
// {"scene": "Start" | "MainScene", "level": N, "canvas": [w, h], "safeArea": [top, right, bottom, left]
//  (the covered margins in canvas pixels), "table": [id or null, x4],
//  "tool": id or null, "result": id or null, "inventory": [ids], "knownRecipes": [ids],
//  "trashRecipes": N, "touch": {where a finger reaches "windowButton", "tableCells", "toolCell",
//  "resultCell", "cookButton" and each "inventory" item: [x, y] in canvas pixels from the top left, or
//  null}, "audio": {"backend": "sdl_mixer" or "null", "mixedFrames": frames the device has mixed,
//  "streamingVoices": voices streaming their clip from its file}}.
nlohmann::json DescribeGame(Game::GameApplication& game);

}  // namespace Web
