#pragma once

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

inline std::string JoinQuoted(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        joined += (joined.empty() ? "" : ", ") + Quoted(id);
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
