#pragma once

#include <string>

#include "app/prefs_value.h"

// A double preference, stored as a float entry: a written value is narrowed to single precision, so
// 0.1 reads 0.1 for the rest of the run and about 0.100000001 after a restart.
class PrefsDouble final : public PrefsValue<double> {
public:
    // Caches the stored float under `key`, or `defaultValue` narrowed to a float, widened to double;
    // writes nothing.
    PrefsDouble(std::string key, double defaultValue, Platform::IPreferenceStore& store);

private:
    void Store(const double& value) override;
};
