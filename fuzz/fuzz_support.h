#pragma once

// What every fuzz target shares: a scratch content folder per process, and the rule that a reader may
// refuse bad input only with its own documented error. Anything else that escapes (another exception, a
// crash, a sanitizer report) is a finding.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Fuzz {

// A folder of its own for this process, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pantrylab-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Writes the input to `relativePath` inside the scratch folder, making its folders.
inline void WriteInput(std::string_view relativePath, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs `read`; `TError` is the reader's documented refusal of bad data and is expected.
template <class TError, class TRead>
void ExpectOnly(const char* reader, TRead&& read) {
    try {
        read();
    } catch (const TError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: undocumented failure: %s\n", reader, error.what());
        std::abort();
    }
}

}  // namespace Fuzz
