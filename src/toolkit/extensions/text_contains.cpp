/*
 * Searches UTF-8 text for a part by one of three routes: a plain byte search when case matters, a
 * byte-wise ASCII fold when both strings are ASCII, and otherwise a search over folded copies made
 * by utf8proc. The ASCII route needs no copies, and it is also the fallback when either string
 * fails to fold.
 */
#include "toolkit/extensions/text_contains.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace Tarnel::Extensions {
namespace {

bool IsAscii(std::string_view text) {
    // The cast matters where char is signed: the byte 0xC3 would be negative there and pass as
    // below 0x80.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool ContainsAsciiFolded(std::string_view text, std::string_view part) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char left, char right) { return fold(left) == fold(right); }) != text.end();
}

// The case-folded, composed form of UTF-8 text; none for text that is not valid UTF-8.
std::optional<std::string> CaseFolded(std::string_view text) {
    utf8proc_uint8_t* folded = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
        &folded, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    // utf8proc allocates the result with malloc, hence free as the deleter; taking ownership
    // before the length check covers both exits.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(folded, &std::free);
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
}

}  // namespace

bool ContainsText(std::string_view text, std::string_view part, bool caseSensitive) {
    // Has to come before the searches: std::search for an empty part in an empty text returns the
    // end, which would read as not found.
    if (part.empty()) {
        return true;
    }
    if (caseSensitive) {
        return text.find(part) != std::string_view::npos;
    }
    if (IsAscii(text) && IsAscii(part)) {
        return ContainsAsciiFolded(text, part);
    }
    const std::optional<std::string> foldedText = CaseFolded(text);
    const std::optional<std::string> foldedPart = CaseFolded(part);
    if (!foldedText || !foldedPart) {
        return ContainsAsciiFolded(text, part);
    }
    return foldedText->find(*foldedPart) != std::string::npos;
}

}  // namespace Tarnel::Extensions
