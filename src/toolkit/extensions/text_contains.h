#pragma once

#include <string_view>

namespace Tarnel::Extensions {

// Whether the UTF-8 `text` contains `part`. Without case sensitivity both are compared after Unicode case
// folding ("STRASSE" contains "straße", "CRÈME" contains "crème"); text that is not valid UTF-8 falls back
// to folding ASCII letters only. An empty `part` is found in any text.
bool ContainsText(std::string_view text, std::string_view part, bool caseSensitive);

}  // namespace Tarnel::Extensions
