#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace Platform {

// A folder the game needs cannot be found or created; the message names it.
class PathError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game keeps the player's data and finds its authored content.
class Paths {
public:
    // The per-user data folder (preferences, saves, analytics queue): `overrideDirectory` when given
    // (from --data-dir), else the platform's per-user data folder. Created if missing; throws
    // PathError if it cannot be created or is not a folder.
    static std::filesystem::path DataDirectory(const std::optional<std::filesystem::path>& overrideDirectory);

    // Where DataDirectory would be, without creating anything: for tools that only read.
    static std::filesystem::path FindDataDirectory(
        const std::optional<std::filesystem::path>& overrideDirectory);

    // The content folder: `overrideDirectory` when given (from --content), else `bundled`.
    // Throws PathError unless it is an existing folder.
    static std::filesystem::path ContentDirectory(
        const std::optional<std::filesystem::path>& overrideDirectory, const std::filesystem::path& bundled);

    // The preference database inside a data folder.
    static std::filesystem::path PreferenceFile(const std::filesystem::path& dataDirectory);
};

}  // namespace Platform
