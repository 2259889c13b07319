#include "cli/check_command.h"

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_application.h"
#include "game/settings/content_checker.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"
#include "platform/services/service_settings.h"
#include "remote_config/remote_config_library.h"

namespace {

using Game::Settings::ContentIssue;
using Game::Settings::ContentReport;
using Game::Settings::IssueSeverity;

void AddOnce(ContentReport& report, ContentIssue issue) {
    const bool known = std::any_of(report.issues.begin(), report.issues.end(),
                                   [&](const ContentIssue& found) { return found.message == issue.message; });
    if (!known) {
        report.issues.push_back(std::move(issue));
    }
}

// Reads one file the way the game does; what it throws becomes an error of the report, once (a broken
// template fails every file that uses it in the same words).
void ReadAsTheGameDoes(ContentReport& report, const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& error) {
        AddOnce(report, {IssueSeverity::Error, error.what()});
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
    ReadAsTheGameDoes(report, [&] { Platform::SimulatedAdNetworkSettings::LoadFromContent(contentDir); });
}

// A data folder of its own for the game that the check starts, removed afterwards.
class ThrowawayDataFolder {
public:
    ThrowawayDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pantrylab-check-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("check: cannot make a temporary data folder in " +
                                     std::filesystem::temp_directory_path().string());
        }
        _path = pattern;
    }
    ThrowawayDataFolder(const ThrowawayDataFolder&) = delete;
    ThrowawayDataFolder& operator=(const ThrowawayDataFolder&) = delete;
    ~ThrowawayDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The template files of the content folder, as content-relative paths in name order.
std::vector<std::string> TemplateFiles(const std::filesystem::path& contentDir) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(contentDir / "templates", error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path().lexically_relative(contentDir).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The scenes and templates, read by the game's own scene reader with every component the game
// registers: the game is started headless on a throwaway data folder, as a player starts it, which
// reads the start scene; then the level's scene and every template file are read. Returns what they
// find.
std::vector<ContentIssue> CheckScenesAndTemplates(const std::filesystem::path& contentDir) {
    ContentReport report;
    ReadAsTheGameDoes(report, [&] {
        const ThrowawayDataFolder data;
        Game::GameApplicationSettings settings;
        settings.contentDir = contentDir;
        settings.dataDir = data.Path();
        settings.headless = true;
        Game::GameApplication game(settings, Game::GameApplication::CreateDefaultServices(settings));
        const Platform::SceneFileReader reader(game.Engine().Templates());
        ReadAsTheGameDoes(report, [&] { reader.ReadScene(Game::GameApplicationSettings::MAIN_SCENE_FILE); });
        for (const std::string& file : TemplateFiles(contentDir)) {
            ReadAsTheGameDoes(report, [&] { reader.ReadTemplate(file); });
        }
    });
    return std::move(report.issues);
}

}  // namespace

int RunCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    // The game started for the scenes reads the whole catalog again, so it runs beside the catalog's own
    // checks. Its findings count only when those find no error: the game would stop on that error first.
    std::future<std::vector<ContentIssue>> sceneIssues =
        std::async(std::launch::async, CheckScenesAndTemplates, contentDir);
    ContentReport report = Game::Settings::ContentChecker().Check(contentDir);
    CheckServiceFiles(contentDir, report);
    std::vector<ContentIssue> fromScenes = sceneIssues.get();
    if (!report.HasErrors()) {
        for (ContentIssue& issue : fromScenes) {
            AddOnce(report, std::move(issue));
        }
    }
    return Game::Settings::ContentChecker::Print(report, contentDir, out, err);
}
