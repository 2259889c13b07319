#pragma once

namespace Game::Misc {

// The game's version, as `pantrylab --version`, the log's header and the settings window show it.
inline constexpr const char GAME_VERSION[] = "1.0.0";

}  // namespace Game::Misc
