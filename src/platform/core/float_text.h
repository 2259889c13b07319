#pragma once

#include <charconv>
#include <string>

namespace Platform {

// The shortest text that reads back as exactly `value` (0.1f gives "0.1"), as std::to_chars writes
// it; "nan", "inf" and "-inf" for the values without digits.
// (For float and double.)
template <class T>
std::string ShortestText(T value);

// Reads a number at the start of [first, last) as std::from_chars does: an optional '-', digits with
// an optional point and exponent, or "inf"/"nan"; no spaces, '+' or hexadecimal. `ptr` is where the
// number ends; `ec` is std::errc::invalid_argument without a number and result_out_of_range past the
// type's range (then `value` is unchanged).
template <class T>
std::from_chars_result ParseNumber(const char* first, const char* last, T& value);

namespace Detail {
// The same through the C library, for standard libraries without floating-point <charconv>; always
// built, so the desktop tests hold it to the standard's results.
template <class T>
std::string ShortestTextPortable(T value);
template <class T>
std::from_chars_result ParseNumberPortable(const char* first, const char* last, T& value);
}  // namespace Detail

}  // namespace Platform
