#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/math/vector.h"

namespace Platform {

// The pixel size a PNG file declares in its header, read without decoding the image.
struct PngHeader {
    Vector2Int size{0};

    // The header of `file`; on failure nullopt and `error` says why (missing file, not a PNG, ...).
    static std::optional<PngHeader> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace Platform
