#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/preference_store.h"

namespace Platform {

using PreferenceValue = std::variant<int, float, std::string>;

// The type of a value, and its text as a PreferenceEntry shows it.
PreferenceType TypeOf(const PreferenceValue& value);
std::string ToText(const PreferenceValue& value);

// The in-memory entries behind both preference stores, with the typed read rules, and a record of
// what changed since the last commit so a persistent store can write just that.
class PreferenceTable {
public:
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;
    std::vector<PreferenceEntry> Entries() const;

    // Each records a change unless the key already holds exactly that value.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, PreferenceValue value);
    void Delete(std::string_view key);
    // Removes every entry; a commit must then clear the permanent copy before writing the changes.
    void Clear();

    // Adds an entry read from permanent storage; records no change.
    void Load(std::string key, PreferenceValue value);

    bool HasChanges() const { return _cleared || !_changed.empty(); }
    // Whether Clear() was called since the last commit.
    bool ClearedSinceCommit() const { return _cleared; }
    // Number of keys set or deleted since the last commit.
    std::size_t ChangeCount() const { return _changed.size(); }
    // Calls visit(key, value) for every changed key in order of first change; value is nullptr for
    // a deleted key.
    template <class Visitor>
    void ForEachChange(Visitor&& visit) const {
        for (const auto& node : _changed) {
            visit(std::string_view(node->first), node->second.value ? &*node->second.value : nullptr);
        }
    }
    // Forgets the recorded changes once they are permanent.
    void MarkCommitted();

private:
    struct Slot {
        std::optional<PreferenceValue> value;  // none: deleted since the last commit
        bool changed = false;
    };
    using Slots = std::map<std::string, Slot, std::less<>>;

    const PreferenceValue* Find(std::string_view key) const;
    // The value under `key` if it is a T; a value of another type is one warning per key, and none.
    template <class T>
    const T* FindTyped(std::string_view key) const;
    Slots::iterator FindOrAdd(std::string_view key);
    void MarkChanged(Slots::iterator node);

    Slots _slots;
    // std::map iterators stay valid while other entries come and go.
    std::vector<Slots::iterator> _changed;
    bool _cleared = false;
    // Keys already reported as holding another type than the one read.
    mutable std::set<std::string, std::less<>> _mistypedKeys;
};

}  // namespace Platform
