/*
 * Keeps preferences in a sorted map of slots and notes which slots differ from the permanent copy.
 * Setters and Delete go through MarkChanged, which lists a slot once, at its first change; a
 * deleted key keeps an empty slot so that the commit can still see it. Once a commit has
 * succeeded, MarkCommitted drops those empty slots and starts a new record. Typed reads go through
 * FindTyped, which treats a value of another type as absent.
 */
#include "platform/storage/preference_table.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

#include "platform/core/log.h"

#include "platform/core/bit_cast.h"
#include "platform/core/float_text.h"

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
    // Reached only by a value outside the enumeration.
    return "int";
}

std::optional<PreferenceType> ParsePreferenceType(std::string_view name) {
    // Compares with the names ToString gives, so the two stay inverse; the match is exact, case
    // included.
    for (PreferenceType type : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String}) {
        if (ToString(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

PreferenceType TypeOf(const PreferenceValue& value) {
    // The indexes follow the order of the alternatives in PreferenceValue; reordering them there
    // means changing the cases here.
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
        return ShortestText(*real);
    }
    return std::get<std::string>(value);
}

const PreferenceValue* PreferenceTable::Find(std::string_view key) const {
    auto found = _slots.find(key);
    // An empty slot is a deletion waiting for its commit and reads as absent.
    if (found == _slots.end() || !found->second.value) {
        return nullptr;
    }
    return &*found->second.value;
}

template <class T>
const T* PreferenceTable::FindTyped(std::string_view key) const {
    const PreferenceValue* value = Find(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (const T* typed = std::get_if<T>(value)) {
        return typed;
    }
    // The insertion succeeds only the first time, which limits the warning to one per key even if
    // the key is read every frame. Clear does not reset this set.
    if (_mistypedKeys.insert(std::string(key)).second) {
        constexpr std::size_t SHOWN = 80;
        std::string shown = ToText(*value);
        // Keeps a long string from flooding the log: 81 bytes are shown as the first 80 and "...".
        if (shown.size() > SHOWN) {
            shown = shown.substr(0, SHOWN) + "...";
        }
        const auto named = [](PreferenceType type) {
            return std::string(type == PreferenceType::Int ? "an " : "a ") + std::string(ToString(type));
        };
        // A default value of T, made only so that TypeOf can name the type that was asked for.
        const PreferenceValue wanted{std::in_place_type<T>};
        Log::Warning("PreferenceStore: the entry \"" + std::string(key) + "\" holds " +
                     named(TypeOf(*value)) + " (" + shown + "), not " + named(TypeOf(wanted)) +
                     "; it reads as its default");
    }
    return nullptr;
}

int PreferenceTable::GetInt(std::string_view key, int defaultValue) const {
    const int* number = FindTyped<int>(key);
    return number != nullptr ? *number : defaultValue;
}

float PreferenceTable::GetFloat(std::string_view key, float defaultValue) const {
    const float* real = FindTyped<float>(key);
    return real != nullptr ? *real : defaultValue;
}

std::string PreferenceTable::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* text = FindTyped<std::string>(key);
    return text != nullptr ? *text : std::string(defaultValue);
}

bool PreferenceTable::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<PreferenceEntry> PreferenceTable::Entries() const {
    std::vector<PreferenceEntry> entries;
    // The map's order gives the sorting by key that the interface promises.
    for (const auto& [key, slot] : _slots) {
        if (slot.value) {
            entries.push_back(PreferenceEntry{key, TypeOf(*slot.value), ToText(*slot.value)});
        }
    }
    return entries;
}

// A new slot is empty and unmarked, so the caller must give it a value and mark it; MarkCommitted
// would not remove an unmarked empty slot.
PreferenceTable::Slots::iterator PreferenceTable::FindOrAdd(std::string_view key) {
    auto found = _slots.find(key);
    if (found == _slots.end()) {
        found = _slots.emplace(std::string(key), Slot{}).first;
    }
    return found;
}

void PreferenceTable::MarkChanged(Slots::iterator node) {
    // The flag keeps a slot from being listed twice, which MarkCommitted depends on when it
    // erases. Setting a key three times in a frame leads to one write, of the last value.
    if (!node->second.changed) {
        node->second.changed = true;
        _changed.push_back(node);
    }
}

void PreferenceTable::SetInt(std::string_view key, int value) {
    auto node = FindOrAdd(key);
    std::optional<PreferenceValue>& current = node->second.value;
    // The type must match as well: setting int 1 over float 1.0 is a change.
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
        // Replaces a value of another type, or fills a slot that is new or deleted.
        current.emplace(std::in_place_type<std::string>, value);
    }
    MarkChanged(node);
}

// Hands over to the typed setters, so that each type's own test for an unchanged value applies.
void PreferenceTable::Set(std::string_view key, PreferenceValue value) {
    std::visit(
        [&](auto&& typed) {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, int>) {
                SetInt(key, typed);
            } else if constexpr (std::is_same_v<T, float>) {
                SetFloat(key, typed);
            } else {
                SetString(key, typed);
            }
        },
        value);
}

void PreferenceTable::Delete(std::string_view key) {
    auto found = _slots.find(key);
    if (found == _slots.end() || !found->second.value) {
        return;
    }
    // Only the value goes. The slot must outlive it, since _changed holds its iterator and
    // ForEachChange reports the key with a null value.
    found->second.value.reset();
    MarkChanged(found);
}

void PreferenceTable::Clear() {
    _slots.clear();
    // These iterators pointed into the map just emptied, so they must go too. Keys set from here
    // on are listed anew and written after the permanent copy is cleared.
    _changed.clear();
    _cleared = true;
}

// Load a key before changing it: the replaced slot loses its changed flag but would still be
// listed in _changed.
void PreferenceTable::Load(std::string key, PreferenceValue value) {
    _slots.insert_or_assign(std::move(key), Slot{std::move(value), false});
}

void PreferenceTable::MarkCommitted() {
    for (auto node : _changed) {
        node->second.changed = false;
        if (!node->second.value) {
            // Erasing invalidates only this slot's iterator, and the slot is listed once, so the
            // rest of the loop is unaffected.
            _slots.erase(node);
        }
    }
    _changed.clear();
    _cleared = false;
}

}  // namespace Platform
