#include "cli/check_command.h"

#include "game/settings/content_checker.h"

int RunCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    return Game::Settings::ContentChecker().Run(contentDir, out, err);
}
