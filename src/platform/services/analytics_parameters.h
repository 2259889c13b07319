#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// A parameter value of an analytics event: a 32-bit int, a 32-bit float or a string.
using AnalyticsValue = std::variant<int, float, std::string>;

// The value as text: ints in decimal, floats in the shortest text that reads back to the same float
// ("0.1", "3", "nan"), strings as they are.
std::string AnalyticsValueText(const AnalyticsValue& value);

// The parameters of an analytics event: names with values, kept in the order they were first set.
class AnalyticsParameters {
public:
    struct Entry {
        std::string name;
        AnalyticsValue value;

        bool operator==(const Entry&) const = default;
    };

    AnalyticsParameters() = default;
    // {{"level_num", 3}, {"mode", "level_general"}}; a repeated name keeps its first place, last value.
    AnalyticsParameters(std::initializer_list<std::pair<std::string_view, AnalyticsValue>> entries);

    // Sets the value of `name`: in its place when present, else as the last entry.
    void Set(std::string_view name, AnalyticsValue value);
    // The value of `name`, or nullptr.
    const AnalyticsValue* Find(std::string_view name) const;

    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    bool operator==(const AnalyticsParameters&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace Platform
