#pragma once

#include <cstdint>
#include <string>

// Checks of the command line's number options, as CLI11 validators: each returns an empty string for a
// good value, otherwise what is wrong. Only plain decimal text passes: no hex (0x10), no octal (010), no
// "inf" or "nan", nothing out of range, so what a tester types is what the game gets.

// A whole number from `min` to `max`.
std::string CheckWholeNumber(const std::string& text, std::int64_t min, std::int64_t max);
// A decimal number ("0.25", "2", "1e-3") from `min` to `max`.
std::string CheckDecimalNumber(const std::string& text, double min, double max);
