#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "game/settings/content_loader.h"
#include "game/settings/level_planner.h"

namespace BenchContent {

// A content folder whose catalog is `copies` renamed copies of the shipped one ("egg", "egg_2", ...),
// written by scripts/scale_catalog.py, the tool that scripts/measure_startup.sh scales with too.
class ScaledContent {
public:
    explicit ScaledContent(int copies) {
        _root = std::filesystem::temp_directory_path() /
                ("pantrylab_content_bench_" + std::to_string(::getpid()) + "_" + std::to_string(copies));
        const std::string script = PANTRYLAB_SOURCE_DIR "/scripts/scale_catalog.py";
        const std::string content = PANTRYLAB_CONTENT_DIR;
        const std::string target = _root.string();
        const std::string factor = std::to_string(copies);
        std::vector<char*> arguments = {const_cast<char*>("python3"),       const_cast<char*>(script.c_str()),
                                        const_cast<char*>(content.c_str()), const_cast<char*>(target.c_str()),
                                        const_cast<char*>(factor.c_str()),  nullptr};
        pid_t child = 0;
        int status = 0;
        if (::posix_spawnp(&child, "python3", nullptr, nullptr, arguments.data(), environ) != 0 ||
            ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw std::runtime_error("cannot scale the catalog with " + script);
        }
    }
    ~ScaledContent() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
        std::filesystem::remove_all(DataFolder(), ignored);
    }
    ScaledContent(const ScaledContent&) = delete;
    ScaledContent& operator=(const ScaledContent&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // Where a game on this content keeps its data: beside the content, gone with it.
    std::filesystem::path DataFolder() const { return _root.string() + "_data"; }

    // A headless game on this content with a fresh, empty data folder (the benchmarks' seed).
    Game::GameApplicationSettings FreshHeadlessRun() const {
        std::filesystem::remove_all(DataFolder());
        std::filesystem::create_directories(DataFolder());
        Game::GameApplicationSettings settings;
        settings.contentDir = _root;
        settings.dataDir = DataFolder();
        settings.headless = true;
        settings.seed = 5;
        return settings;
    }

private:
    std::filesystem::path _root;
};

// The 1-based number of the shipped level whose shortest plan has the most cooks.
inline int FullestLevel(const Game::Settings::GameContent& content) {
    const Game::Settings::LevelPlanner planner(
        Game::Settings::LevelPlanner::MovesFromCatalog(content.recipes, content.ingredients));
    int fullest = 1;
    std::size_t most = 0;
    for (int levelNum = 1; levelNum <= content.levels.LevelsCount(); ++levelNum) {
        const auto* level = content.levels.GetLevel(levelNum);
        const std::size_t cooks =
            planner.Plan(level->StartIngredientIds(), level->QuestResultIngredients()).Cooks();
        if (cooks > most) {
            most = cooks;
            fullest = levelNum;
        }
    }
    return fullest;
}

}  // namespace BenchContent
