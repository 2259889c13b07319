#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// A stable 32-bit id of a name (FNV-1a), the same in every run: material property ids and animation
// trigger ids, computed once and kept in a constant by their users.
constexpr int NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace Platform
