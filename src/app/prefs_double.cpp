/*
 * Passes values through float both ways, so even an unsaved default of 0.1 is cached as about
 * 0.100000001.
 */
#include "app/prefs_double.h"

PrefsDouble::PrefsDouble(std::string key, double defaultValue, Platform::IPreferenceStore& store)
    : PrefsValue(key, static_cast<double>(store.GetFloat(key, static_cast<float>(defaultValue))), store) {}

void PrefsDouble::Store(const double& value) {
    Preferences().SetFloat(Key(), static_cast<float>(value));
}
