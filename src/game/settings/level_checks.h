#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "game/settings/content_findings.h"
#include "game/settings/content_records.h"
#include "game/settings/level_planner.h"

namespace Game::Settings {

// The ingredient table as the checker sees it: each valid id with its first record.
using IngredientIndex = std::unordered_map<std::string, const IngredientRecord*>;

// Checks every level of levels.json against the ingredient table: goal and start ids known and listed
// once, at least one goal, no more tools than the inventory's tool row. With a planner (none when the
// recipes could not be read), also that the level can be completed, adding its shortest plan and its
// decoys to the report. Returns the ids of the recipes some level can cook.
std::unordered_set<std::string> CheckLevels(const LevelFile& file, const LevelPlanner* planner,
                                            const IngredientIndex& ingredients, Findings& findings,
                                            ContentReport& report);

}  // namespace Game::Settings
