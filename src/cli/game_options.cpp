/*
 * Turns window size text into two checked integers, splitting it at the first 'x'.
 */
#include "cli/game_options.h"

#include <charconv>

std::optional<Platform::Vector2Int> ParseWindowSize(const std::string& text) {
    auto separator = text.find('x');
    if (separator == std::string::npos) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // Each number must fill its side completely: "540x960" passes, while "540 x960", "540x960px"
    // and "1x2x3" leave characters unread and are refused. Negative numbers parse but fail the
    // range check.
    auto [widthEnd, widthError] = std::from_chars(begin, begin + separator, width);
    auto [heightEnd, heightError] = std::from_chars(begin + separator + 1, end, height);
    if (widthError != std::errc() || heightError != std::errc() || widthEnd != begin + separator ||
        heightEnd != end) {
        return std::nullopt;
    }
    constexpr int MIN_SIDE = 64;
    constexpr int MAX_SIDE = 16384;
    if (width < MIN_SIDE || height < MIN_SIDE || width > MAX_SIDE || height > MAX_SIDE) {
        return std::nullopt;
    }
    return Platform::Vector2Int{width, height};
}
