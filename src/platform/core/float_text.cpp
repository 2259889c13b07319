/*
 * Turns floats and doubles into short text that reads back to the same value, and parses them from
 * a character range. Both directions use the standard <charconv> where it exists and otherwise a
 * fallback built on snprintf and strtof or strtod. The choice is made at compile time, and the
 * fallback reports its results in the same from_chars_result form.
 */
#include "platform/core/float_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Platform {
namespace {

// The standard library's floating-point <charconv>, where it has one (not the WebAssembly toolchain's).
#if defined(__cpp_lib_to_chars)
constexpr bool HAS_FLOAT_CHARCONV = true;
#else
constexpr bool HAS_FLOAT_CHARCONV = false;
#endif

template <class T>
T ReadBack(const char* text) {
    // A float is read with strtof directly, since going through double would round twice.
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

template <class T>
std::string Shortest(T value) {
    // NaN never equals itself, so the read-back test below could not recognise it.
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[40] = {};
    // Tries ever more significant digits until the text reads back exactly: 0.25 gives "0.2",
    // which differs, then "0.25". max_digits10 digits are enough for any finite value, so the last
    // pass is right even without the break.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (ReadBack<T>(buffer) == value) {
            break;
        }
    }
    return buffer;
}

// The length of the number at the start of [first, last) in from_chars' general format; 0 for none.
std::size_t NumberLength(const char* first, const char* last) {
    const char* at = first;
    // Only a minus sign is accepted; a leading '+' or space ends in length 0, as with from_chars.
    if (at != last && *at == '-') {
        ++at;
    }
    auto isDigit = [&](const char* p) { return p != last && std::isdigit(static_cast<unsigned char>(*p)); };
    auto matchWord = [&](const char* p, const char* word) {
        for (; *word != '\0'; ++p, ++word) {
            if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) {
                return false;
            }
        }
        return true;
    };
    if (matchWord(at, "inf")) {
        return static_cast<std::size_t>(at - first) + (matchWord(at, "infinity") ? 8 : 3);
    }
    if (matchWord(at, "nan")) {
        return static_cast<std::size_t>(at - first) + 3;
    }
    const char* digitsStart = at;
    while (isDigit(at)) {
        ++at;
    }
    bool anyDigit = at != digitsStart;
    if (at != last && *at == '.') {
        ++at;
        while (isDigit(at)) {
            ++at;
            anyDigit = true;
        }
    }
    // "5." and ".5" count as numbers, but "-" or "." alone does not.
    if (!anyDigit) {
        return 0;
    }
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '-' || *exponent == '+')) {
            ++exponent;
        }
        // An exponent belongs to the number only if a digit follows: "2e+3" has length 4, while
        // "2e+" has length 1 and leaves "e+" unread.
        if (isDigit(exponent)) {
            at = exponent;
            while (isDigit(at)) {
                ++at;
            }
        }
    }
    return static_cast<std::size_t>(at - first);
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const std::size_t length = NumberLength(first, last);
    if (length == 0) {
        return {first, std::errc::invalid_argument};
    }
    // The copy supplies the terminator that strtof and strtod need. Cutting it to the measured
    // length also keeps them from reading forms from_chars would not: "0x10" is parsed as "0".
    const std::string text(first, length);
    // The library functions set errno on failure but do not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    const T parsed = ReadBack<T>(text.c_str());
    // ERANGE may also be set for tiny subnormal results, which are usable and kept. Only overflow
    // to infinity, such as "1e999", or underflow to zero is an error, and value is then left
    // untouched.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == T(0))) {
        return {first + length, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + length, std::errc{}};
}

}  // namespace

template <class T>
std::string ShortestText(T value) {
    if constexpr (HAS_FLOAT_CHARCONV) {
        char buffer[40] = {};
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminator, so the end of the text comes from the returned pointer.
        return std::string(buffer, written.ptr);
    } else {
        return Shortest(value);
    }
}

template <class T>
std::from_chars_result ParseNumber(const char* first, const char* last, T& value) {
    if constexpr (HAS_FLOAT_CHARCONV) {
        return std::from_chars(first, last, value);
    } else {
        return Parse(first, last, value);
    }
}

namespace Detail {
// Goes straight to the fallback, so it can be exercised even where <charconv> is available.
template <class T>
std::string ShortestTextPortable(T value) {
    return Shortest(value);
}
template <class T>
std::from_chars_result ParseNumberPortable(const char* first, const char* last, T& value) {
    return Parse(first, last, value);
}
}  // namespace Detail

// The template bodies are visible only in this source file, so each supported type has to be
// instantiated here; another type would need its own lines.
template std::string ShortestText<float>(float);
template std::string ShortestText<double>(double);
template std::from_chars_result ParseNumber<float>(const char*, const char*, float&);
template std::from_chars_result ParseNumber<double>(const char*, const char*, double&);
template std::string Detail::ShortestTextPortable<float>(float);
template std::string Detail::ShortestTextPortable<double>(double);
template std::from_chars_result Detail::ParseNumberPortable<float>(const char*, const char*, float&);
template std::from_chars_result Detail::ParseNumberPortable<double>(const char*, const char*, double&);

}  // namespace Platform
