/*
 * Reads the string at construction; `key` is copied, not moved, since both base arguments use it
 * in unspecified order.
 */
#include "app/prefs_string.h"

PrefsString::PrefsString(std::string key, std::string defaultValue, Platform::IPreferenceStore& store)
    : PrefsValue(key, store.GetString(key, defaultValue), store) {}

void PrefsString::Store(const std::string& value) {
    Preferences().SetString(Key(), value);
}
