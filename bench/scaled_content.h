#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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
    }
    ScaledContent(const ScaledContent&) = delete;
    ScaledContent& operator=(const ScaledContent&) = delete;

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace BenchContent
