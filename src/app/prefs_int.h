#pragma once

#include <string>

#include "app/prefs_value.h"

// A 32-bit int preference, stored as an int entry.
class PrefsInt final : public PrefsValue<int> {
public:
    // Caches the stored int under `key`, or `defaultValue` when there is none; writes nothing.
    PrefsInt(std::string key, int defaultValue, Platform::IPreferenceStore& store);

private:
    void Store(const int& value) override;
};
