/*
 * Keeps a short list of named values and turns a single value into text. Set and Find both search
 * the list from the front, which keeps the order of the entries and lets a name occur only once.
 */
#include "platform/services/analytics_parameters.h"

#include <charconv>

#include "platform/core/float_text.h"

namespace Platform {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* number = std::get_if<float>(&value)) {
        return ShortestText(*number);
    }
    return std::get<std::string>(value);
}

AnalyticsParameters::AnalyticsParameters(
    std::initializer_list<std::pair<std::string_view, AnalyticsValue>> entries) {
    // Going through Set handles repeats: a=1, b=2, a=3 ends as a=3, b=2.
    for (const auto& [name, value] : entries) {
        Set(name, value);
    }
}

void AnalyticsParameters::Set(std::string_view name, AnalyticsValue value) {
    for (Entry& entry : _entries) {
        if (entry.name == name) {
            entry.value = std::move(value);
            return;
        }
    }
    _entries.push_back(Entry{std::string(name), std::move(value)});
}

// The result points into the vector, so a later Set that adds an entry can invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.name == name) {
            return &entry.value;
        }
    }
    return nullptr;
}

}  // namespace Platform
