#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The three kinds of value a preference entry holds.
enum class PreferenceType { Int, Float, String };

// Name of a type as the `prefs` command shows it: "int", "float" or "string".
std::string_view ToString(PreferenceType type);
// The type named "int", "float" or "string"; none for any other text.
std::optional<PreferenceType> ParsePreferenceType(std::string_view name);

// One stored entry as text: ints in decimal, floats in the shortest text that reads back to the
// same float ("0.1", "-0", "inf", "nan"), strings as they are.
struct PreferenceEntry {
    std::string key;
    PreferenceType type = PreferenceType::Int;
    std::string value;

    bool operator==(const PreferenceEntry&) const = default;
};

// The player's persistent key-value store: string keys, each holding an int, a float or a string.
// Reading a key that is absent, or that holds another type, gives the default. Game thread only.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // The int stored under `key`, or `defaultValue` if the key is absent or holds another type.
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    // Stores an int under `key`, replacing whatever the key held (of any type).
    virtual void SetInt(std::string_view key, int value) = 0;

    // The float stored under `key` (bit for bit as it was set), or `defaultValue`.
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    // Stores a 32-bit float under `key`; NaN, infinities and negative zero are kept exactly.
    virtual void SetFloat(std::string_view key, float value) = 0;

    // The string stored under `key`, or `defaultValue`.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // Stores a string under `key`; any bytes, including embedded zeros.
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Whether `key` holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes `key`; nothing happens if it is absent.
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every entry.
    virtual void DeleteAll() = 0;

    // Makes every change so far permanent now. Returns false if it could not (the error is logged
    // and the changes stay pending for the next attempt).
    virtual bool Flush() = 0;
    // Called by the frame loop at the end of every frame; a persistent store saves the frame's
    // changes here.
    virtual void EndFrame() = 0;

    // Whether the latest attempt to save the changes failed (they are kept in memory and retried), so
    // that the player can be told progress is not being saved.
    virtual bool SavesFailing() const { return false; }

    // Every entry, sorted by key.
    virtual std::vector<PreferenceEntry> Entries() const = 0;
};

}  // namespace Platform
