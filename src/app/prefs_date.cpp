/*
 * Loads a date preference once and decides whether the store needs the default written back.
 * ReadStored returns the value with that decision, and the private constructor caches the one and
 * acts on the other. Later changes come through SetValue, which calls Store.
 */
#include "app/prefs_date.h"

#include <optional>

#include "platform/core/log.h"

// `key` is copied, not moved, because ReadStored uses it in the same argument list, whose
// evaluation order is unspecified.
PrefsDate::PrefsDate(std::string key, DateTime defaultValue, Platform::IPreferenceStore& store,
                     const Platform::Clock& clock)
    : PrefsDate(key, ReadStored(key, defaultValue, store, clock), store, clock) {}

PrefsDate::PrefsDate(std::string key, StoredDate stored, Platform::IPreferenceStore& store,
                     const Platform::Clock& clock)
    : PrefsValue(std::move(key), stored.value, store), _clock(clock) {
    if (stored.writeBack) {
        // Calls Store directly: SetValue would find the value equal to the cached one and write
        // nothing. `_clock`, which Store needs, is already set here.
        Store(Value());
    }
}

PrefsDate::StoredDate PrefsDate::ReadStored(const std::string& key, const DateTime& defaultValue,
                                            const Platform::IPreferenceStore& store,
                                            const Platform::Clock& clock) {
    if (!store.HasKey(key)) {
        return {defaultValue, true};
    }
    const std::string text = store.GetString(key, "");
    if (std::optional<DateTime> decoded = DateTime::FromBinaryText(text, clock)) {
        return {*decoded, false};
    }
    // Left in place, a bad value would make every run start from a new default date.
    Platform::Log::Warning("PrefsDate: the value stored under \"" + key + "\" is not a date (\"" + text +
                           "\"); using the default and storing it");
    return {defaultValue, true};
}

void PrefsDate::Store(const DateTime& value) {
    Preferences().SetString(Key(), value.ToBinaryText(_clock));
}
