/*
 * Gives a test a private directory to write content files into, and deletes it with everything in
 * it when the object goes away.
 */
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace Platform::Testing {

// A content folder of its own under the temp directory, removed again with the fixture.
class ContentFolder {
public:
    ContentFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart, and the counter keeps folders within one
        // process apart.
        _root = std::filesystem::temp_directory_path() /
                ("pantrylab_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    // A copy would delete the folder while the other still uses it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    ~ContentFolder() {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path file = _root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk when
        // Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace Platform::Testing
