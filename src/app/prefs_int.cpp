/*
 * Reads the store once, at construction; afterwards SetValue calls Store for each changed value.
 */
#include "app/prefs_int.h"

PrefsInt::PrefsInt(std::string key, int defaultValue, Platform::IPreferenceStore& store)
    : PrefsValue(key, store.GetInt(key, defaultValue), store) {}

void PrefsInt::Store(const int& value) {
    Preferences().SetInt(Key(), value);
}
