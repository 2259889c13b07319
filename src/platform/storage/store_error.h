#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Platform {

// A persistent store that cannot be opened; the message names the file and says what to do.
class StoreError : public std::runtime_error {
public:
    StoreError(const std::string& message, std::filesystem::path file)
        : std::runtime_error(message), _file(std::move(file)) {}

    // The file that could not be used.
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
};

// The store is held by another running copy of the game; nothing was touched.
class StoreLockedError final : public StoreError {
public:
    using StoreError::StoreError;
};

// The store's file or folder cannot be created, read or written.
class StoreOpenError final : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace Platform
