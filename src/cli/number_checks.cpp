/*
 * Validates number options in two steps: a pattern decides which spellings are allowed, then the
 * parsed value is held against inclusive bounds. The error text is built up front because each
 * failing step returns the same one.
 */
#include "cli/number_checks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

// Stream formatting drops trailing zeros, so a bound of 1 shows as "1", where std::to_string would
// give "1.000000".
std::string Shown(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

std::string CheckWholeNumber(const std::string& text, std::int64_t min, std::int64_t max) {
    const std::string expected = "expected a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max) + ", got '" + text + "'";
    // Digits only, and no leading zero: "010" reads as octal elsewhere, so it is refused rather than guessed.
    static const std::regex decimal(R"(-?(0|[1-9][0-9]*))");
    if (!std::regex_match(text, decimal)) {
        return expected;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The pattern does not limit the length, so 9223372036854775808 matches it and is caught here
    // by the conversion's range error.
    if (error != std::errc() || stop != end || value < min || value > max) {
        return expected;
    }
    return {};
}

std::string CheckDecimalNumber(const std::string& text, double min, double max) {
    const std::string expected =
        "expected a number from " + Shown(min) + " to " + Shown(max) + ", got '" + text + "'";
    static const std::regex decimal(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    if (!std::regex_match(text, decimal)) {
        return expected;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    // An exponent can overflow: "1e999" matches the pattern but converts to infinity.
    if (!std::isfinite(value) || value < min || value > max) {
        return expected;
    }
    return {};
}
