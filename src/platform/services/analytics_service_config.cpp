/*
 * Checks a configured table name by splitting it at a dot and testing each part as a plain ASCII
 * identifier.
 */
#include "platform/services/analytics_service_config.h"

#include <algorithm>

namespace Platform {

bool AnalyticsServiceConfig::IsTableName(std::string_view name) {
    const auto isIdentifier = [](std::string_view part) {
        if (part.empty() || (part[0] >= '0' && part[0] <= '9')) {
            return false;
        }
        return std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    };
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return isIdentifier(name);
    }
    // Only the first dot splits, so "a.b.c" fails on "b.c", and "events." fails on its empty
    // second part.
    return isIdentifier(name.substr(0, dot)) && isIdentifier(name.substr(dot + 1));
}

}  // namespace Platform
