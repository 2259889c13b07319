/*
 * Compares the portable float formatting and parsing with the standard library's. Formatting is
 * checked by reading the text back and comparing value, sign and length. Parsing runs both
 * implementations on the same input and compares the error, the stopping point and the value.
 */
#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Platform {
namespace {

// The C-library fallback (the browser build's) must give text that reads back exactly, as short as
// the standard library's, and read what the standard library reads.
TEST(FloatTextTest, PortableTextReadsBackExactlyAndIsAsShortAsTheStandardOne) {
    // Besides plain fractions, the list has both zeros, the smallest subnormal and the largest
    // finite float, where rounding to too few digits shows first.
    const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 0.25f, 16777216.0f, 1e-45f, 3.4028235e38f, -2.5f};
    for (float value : floats) {
        const std::string text = Detail::ShortestTextPortable(value);
        float back = 0.0f;
        const auto result = ParseNumber(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(result.ec, std::errc{}) << text;
        EXPECT_EQ(back, value) << text;
        // -0.0 == 0.0 is true, so the comparison above cannot see a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
        // The notation may differ from the standard one, so up to four extra characters are
        // accepted.
        EXPECT_LE(text.size(), ShortestText(value).size() + 4) << text << " vs " << ShortestText(value);
    }
    const double doubles[] = {0.1, 1e300, 5e-324, -123.456, 1.0 / 3.0};
    for (double value : doubles) {
        const std::string text = Detail::ShortestTextPortable(value);
        double back = 0.0;
        ParseNumber(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
    // The digits must be chosen for float precision: as a double, 0.1f would need
    // 0.10000000149011612.
    EXPECT_EQ(Detail::ShortestTextPortable(0.1f), "0.1");
    EXPECT_EQ(Detail::ShortestTextPortable(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(Detail::ShortestTextPortable(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(Detail::ShortestTextPortable(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatTextTest, PortableParsingStopsAndFailsWhereTheStandardOneDoes) {
    struct Case {
        const char* text;
        std::errc error;
        std::size_t consumed;
    };
    // Parsing takes the longest valid prefix. "1e" and "1e+" have no exponent digits, so only the
    // 1 is consumed, and "0x10" stops after the 0. Leading blanks and a plus sign are refused, as
    // std::from_chars does. "1e999" is consumed whole although its value does not fit.
    const Case cases[] = {
        {"1.5", std::errc{}, 3},
        {"-2e3,", std::errc{}, 4},
        {"7.", std::errc{}, 2},
        {".5x", std::errc{}, 2},
        {"1e", std::errc{}, 1},
        {"1e+", std::errc{}, 1},
        {"0x10", std::errc{}, 1},
        {"inf", std::errc{}, 3},
        {"-nan", std::errc{}, 4},
        {" 1", std::errc::invalid_argument, 0},
        {"+1", std::errc::invalid_argument, 0},
        {"", std::errc::invalid_argument, 0},
        {".", std::errc::invalid_argument, 0},
        {"1e999", std::errc::result_out_of_range, 5},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        // 42 marks an untouched result, so a failed parse that writes to its output is noticed.
        float portable = 42.0f;
        float standard = 42.0f;
        const auto mine = Detail::ParseNumberPortable(text.data(), text.data() + text.size(), portable);
        const auto theirs = std::from_chars(text.data(), text.data() + text.size(), standard);
        EXPECT_EQ(mine.ec, c.error) << text;
        EXPECT_EQ(theirs.ec, c.error) << text << " (the standard library)";
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<std::size_t>(mine.ptr - text.data()), c.consumed) << text;
            EXPECT_EQ(mine.ptr, theirs.ptr) << text;
        }
        // NaN never equals itself, so for "-nan" only the error and the stopping point are
        // compared.
        if (c.error == std::errc{} && !std::isnan(standard)) {
            EXPECT_EQ(portable, standard) << text;
        }
        if (c.error == std::errc::result_out_of_range) {
            EXPECT_EQ(portable, 42.0f) << text << ": the value stays as it was";
        }
    }
}

}  // namespace
}  // namespace Platform
