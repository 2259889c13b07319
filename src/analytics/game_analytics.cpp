/*
 * Fills event-name patterns, keeping the text around each placeholder unchanged.
 */
#include "analytics/game_analytics.h"

namespace Game::Analytics {

std::string GameAnalytics::Format(std::string_view pattern, std::string_view value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = pattern.find(PLACEHOLDER); found != std::string_view::npos;
         found = pattern.find(PLACEHOLDER, start)) {
        result.append(pattern.substr(start, found - start));
        result.append(value);
        // The search resumes after the placeholder in the pattern, so a "{0}" inside the inserted
        // value stays as it is.
        start = found + PLACEHOLDER.size();
    }
    result.append(pattern.substr(start));
    return result;
}

}  // namespace Game::Analytics
