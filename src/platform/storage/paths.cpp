/*
 * Works out the absolute folders for player data and content, and throws PathError when one cannot
 * be used. An override replaces the platform's choice but passes through the same checks.
 * DataDirectory creates its folder, FindDataDirectory only computes the path, and ContentDirectory
 * demands a folder that already exists.
 */
#include "platform/storage/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace Platform {
namespace {

// Both lookups below build the folder from these two names. Changing either points the game at a
// different folder and leaves existing player data behind.
constexpr const char* ORGANISATION = "PantryLab";
constexpr const char* APPLICATION = "PantryLab";

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    // "/data/" has an empty file name, so its parent "/data" is taken. The root "/" has no file
    // name either, but must stay as it is.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

std::filesystem::path PlatformDataDirectory() {
    // SDL_GetPrefPath creates the folder as well; it needs no SDL_Init.
    char* found = SDL_GetPrefPath(ORGANISATION, APPLICATION);
    if (found == nullptr) {
        throw PathError(std::string("Paths: cannot find or create the per-user data folder (") +
                        SDL_GetError() + "); pass --data-dir DIR");
    }
    std::filesystem::path path(found);
    // SDL allocated the string, so SDL must free it, and only after the path has copied it.
    SDL_free(found);
    return path;
}

// The folder SDL_GetPrefPath gives on this system, found the way it finds it but without creating it.
std::filesystem::path PlatformDataDirectoryPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, here and for HOME.
    if (dataHome != nullptr && *dataHome != '\0') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            throw PathError(
                "Paths: cannot find the per-user data folder (HOME is not set); pass --data-dir DIR");
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / ORGANISATION / APPLICATION;
}

}  // namespace

std::filesystem::path Paths::FindDataDirectory(
    const std::optional<std::filesystem::path>& overrideDirectory) {
    std::filesystem::path directory = overrideDirectory ? *overrideDirectory : PlatformDataDirectoryPath();
    // An override can be present and still be empty.
    if (directory.empty()) {
        throw PathError("Paths: the data folder is an empty path; pass --data-dir DIR");
    }
    std::error_code error;
    // Makes the path independent of later changes of the working directory. The folder need not
    // exist for this, and the result may name one that does not.
    directory = WithoutTrailingSeparator(std::filesystem::absolute(directory, error));
    if (error) {
        throw PathError("Paths: cannot find the data folder " + directory.string() + ": " + error.message());
    }
    return directory;
}

std::filesystem::path Paths::DataDirectory(const std::optional<std::filesystem::path>& overrideDirectory) {
    std::filesystem::path directory = overrideDirectory ? *overrideDirectory : PlatformDataDirectory();
    if (directory.empty()) {
        throw PathError("Paths: the data folder is an empty path; pass --data-dir DIR");
    }
    std::error_code error;
    directory = WithoutTrailingSeparator(std::filesystem::absolute(directory, error));
    // Runs only if the path was resolved, so the one check below reports a failure of either step.
    // An existing folder is not an error.
    if (!error) {
        std::filesystem::create_directories(directory, error);
    }
    if (error) {
        throw PathError("Paths: cannot create the data folder " + directory.string() + ": " +
                        error.message());
    }
    // Confirms that the path really is a folder before callers put files in it.
    if (!std::filesystem::is_directory(directory, error)) {
        throw PathError("Paths: the data folder " + directory.string() + " is not a folder");
    }
    return directory;
}

std::filesystem::path Paths::ContentDirectory(const std::optional<std::filesystem::path>& overrideDirectory,
                                              const std::filesystem::path& bundled) {
    std::error_code error;
    std::filesystem::path directory = WithoutTrailingSeparator(
        std::filesystem::absolute(overrideDirectory ? *overrideDirectory : bundled, error));
    // Nothing is created here: missing content cannot be made up for by an empty folder. The hint
    // about --content appears only when an override was given.
    if (error || !std::filesystem::is_directory(directory, error)) {
        throw PathError("Paths: the content folder " + directory.string() +
                        " does not exist or is not a folder" +
                        (overrideDirectory ? "; check --content" : ""));
    }
    return directory;
}

std::filesystem::path Paths::PreferenceFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "prefs.db";
}

}  // namespace Platform
