#pragma once

#include <filesystem>
#include <ostream>

#include "game/daily/calendar_date.h"

// `pantrylab daily`: prints the daily dish of `date` for a player on level `levelNum` (1-based): its
// goals, its start items and its shortest plan, one recipe a line. Returns 0; 1 when the content
// cannot be read, the level does not exist or the catalog gives no dish (each with a line on `err`).
int RunDailyCommand(const std::filesystem::path& contentDir, const Game::Daily::CalendarDate& date,
                    int levelNum, std::ostream& out, std::ostream& err);
