#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

// A save file that cannot be written or read back: unwritable, damaged, or holding another type than
// the one asked for. The message names the file.
class SaveError final : public std::runtime_error {
public:
    SaveError(const std::string& message, std::filesystem::path file)
        : std::runtime_error(message), _file(std::move(file)) {}

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
};
