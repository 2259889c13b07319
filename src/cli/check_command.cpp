#include "cli/check_command.h"

#include <exception>
#include <functional>
#include <string>
#include <system_error>

#include "game/settings/content_checker.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"
#include "platform/services/service_settings.h"
#include "remote_config/remote_config_library.h"

namespace {

using Game::Settings::ContentReport;
using Game::Settings::IssueSeverity;

// Reads one settings file the way the game does; what it throws becomes an error of the report.
void ReadAsTheGameDoes(ContentReport& report, const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& error) {
        report.issues.push_back({IssueSeverity::Error, error.what()});
    }
}

// The files next to the catalog that the game's services read at start-up.
void CheckServiceFiles(const std::filesystem::path& contentDir, ContentReport& report) {
    ReadAsTheGameDoes(report, [&] { Game::Remote::RemoteConfigLibrary::Load(contentDir); });
    ReadAsTheGameDoes(report, [&] { Platform::ServiceSettings::Read(contentDir, {}); });
    const std::filesystem::path adNetwork = contentDir / Platform::SimulatedAdNetworkSettings::FILE_PATH;
    std::error_code error;
    if (!std::filesystem::exists(adNetwork, error)) {
        report.issues.push_back(
            {IssueSeverity::Warning, std::string(Platform::SimulatedAdNetworkSettings::FILE_PATH) +
                                         ": missing; the simulated ad network runs on its defaults"});
        return;
    }
    ReadAsTheGameDoes(report, [&] { Platform::SimulatedAdNetworkSettings::Load(adNetwork); });
}

}  // namespace

int RunCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    ContentReport report = Game::Settings::ContentChecker().Check(contentDir);
    CheckServiceFiles(contentDir, report);
    return Game::Settings::ContentChecker::Print(report, contentDir, out, err);
}
