#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/settings/content_checker.h"
#include "game/settings/content_reader.h"

namespace Game::Settings {

inline std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The ids quoted and joined; past `shown` of them, the rest is only counted ("…, and 12 more").
inline std::string JoinQuoted(const std::vector<std::string>& ids,
                              std::size_t shown = std::numeric_limits<std::size_t>::max()) {
    std::string joined;
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i) {
        joined += (joined.empty() ? "" : ", ") + Quoted(ids[i]);
    }
    if (ids.size() > shown) {
        joined += ", and " + std::to_string(ids.size() - shown) + " more";
    }
    return joined;
}

// A record's place in its file; line and column are worked out only when a finding names it.
struct Place {
    std::string_view file;
    const Platform::JsonPlaces& places;
    const std::string& pointer;

    std::string Where() const { return ContentReader::Where(file, places.Nearest(pointer)); }
};

// Collects the content checker's findings into its report.
class Findings {
public:
    explicit Findings(ContentReport& report) : _report(report) {}

    void Error(const Place& at, const std::string& text) { Add(IssueSeverity::Error, at.Where() + text); }
    void Warning(const Place& at, const std::string& text) { Add(IssueSeverity::Warning, at.Where() + text); }
    void Error(std::string_view file, Platform::TextLocation location, const std::string& text) {
        Add(IssueSeverity::Error, ContentReader::Where(file, location) + text);
    }
    void Add(IssueSeverity severity, std::string message) {
        _report.issues.push_back(ContentIssue{severity, std::move(message)});
    }

private:
    ContentReport& _report;
};

}  // namespace Game::Settings
