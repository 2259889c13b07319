#pragma once

#include <string>

#include "app/prefs_value.h"

// A string preference, stored as a string entry.
class PrefsString final : public PrefsValue<std::string> {
public:
    // Caches the stored string under `key`, or `defaultValue` when there is none; writes nothing.
    PrefsString(std::string key, std::string defaultValue, Platform::IPreferenceStore& store);

private:
    void Store(const std::string& value) override;
};
