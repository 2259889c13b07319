#include "platform/storage/preference_table.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace Platform {

std::string_view ToString(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    return "int";
}

std::optional<PreferenceType> ParsePreferenceType(std::string_view name) {
    for (PreferenceType type : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String}) {
        if (ToString(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

PreferenceType TypeOf(const PreferenceValue& value) {
    switch (value.index()) {
        case 0:
            return PreferenceType::Int;
        case 1:
            return PreferenceType::Float;
        default:
            return PreferenceType::String;
    }
}

std::string ToText(const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        char buffer[32] = {};
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

const PreferenceValue* PreferenceTable::Find(std::string_view key) const {
    auto found = _slots.find(key);
    if (found == _slots.end() || !found->second.value) {
        return nullptr;
    }
    return &*found->second.value;
}

int PreferenceTable::GetInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* value = Find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

float PreferenceTable::GetFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* value = Find(key);
    const float* real = value != nullptr ? std::get_if<float>(value) : nullptr;
    return real != nullptr ? *real : defaultValue;
}

std::string PreferenceTable::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = Find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(defaultValue);
}

bool PreferenceTable::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<PreferenceEntry> PreferenceTable::Entries() const {
    std::vector<PreferenceEntry> entries;
    for (const auto& [key, slot] : _slots) {
        if (slot.value) {
            entries.push_back(PreferenceEntry{key, TypeOf(*slot.value), ToText(*slot.value)});
        }
    }
    return entries;
}

PreferenceTable::Slots::iterator PreferenceTable::FindOrAdd(std::string_view key) {
    auto found = _slots.find(key);
    if (found == _slots.end()) {
        found = _slots.emplace(std::string(key), Slot{}).first;
    }
    return found;
}

void PreferenceTable::MarkChanged(Slots::iterator node) {
    if (!node->second.changed) {
        node->second.changed = true;
        _changed.push_back(node);
    }
}

void PreferenceTable::SetInt(std::string_view key, int value) {
    auto node = FindOrAdd(key);
    std::optional<PreferenceValue>& current = node->second.value;
    if (current && std::holds_alternative<int>(*current) && std::get<int>(*current) == value) {
        return;
    }
    current = value;
    MarkChanged(node);
}

void PreferenceTable::SetFloat(std::string_view key, float value) {
    auto node = FindOrAdd(key);
    std::optional<PreferenceValue>& current = node->second.value;
    // Compared bitwise, so that NaN and negative zero are values of their own.
    if (current && std::holds_alternative<float>(*current) &&
        std::bit_cast<std::uint32_t>(std::get<float>(*current)) == std::bit_cast<std::uint32_t>(value)) {
        return;
    }
    current = value;
    MarkChanged(node);
}

void PreferenceTable::SetString(std::string_view key, std::string_view value) {
    auto node = FindOrAdd(key);
    std::optional<PreferenceValue>& current = node->second.value;
    std::string* text = current ? std::get_if<std::string>(&*current) : nullptr;
    if (text != nullptr) {
        if (*text == value) {
            return;
        }
        text->assign(value);  // reuses the string's buffer
    } else {
        current.emplace(std::in_place_type<std::string>, value);
    }
    MarkChanged(node);
}

void PreferenceTable::Delete(std::string_view key) {
    auto found = _slots.find(key);
    if (found == _slots.end() || !found->second.value) {
        return;
    }
    found->second.value.reset();
    MarkChanged(found);
}

void PreferenceTable::Clear() {
    _slots.clear();
    _changed.clear();
    _cleared = true;
}

void PreferenceTable::Load(std::string key, PreferenceValue value) {
    _slots.insert_or_assign(std::move(key), Slot{std::move(value), false});
}

void PreferenceTable::MarkCommitted() {
    for (auto node : _changed) {
        node->second.changed = false;
        if (!node->second.value) {
            _slots.erase(node);
        }
    }
    _changed.clear();
    _cleared = false;
}

}  // namespace Platform
