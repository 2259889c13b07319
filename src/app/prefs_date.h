#pragma once

#include <string>

#include "app/date_time.h"
#include "app/prefs_value.h"
#include "platform/core/clock.h"

// A date preference, stored as a string entry: the decimal text of the 64-bit date encoding. Dates
// compare by their ticks, whatever their kind. The clock must outlive the value.
class PrefsDate final : public PrefsValue<DateTime> {
public:
    // Caches the stored date under `key`. When there is none, caches `defaultValue` and writes it at
    // once, so the first date remembered is that of the first use. A stored text that does not decode
    // is replaced the same way by the default, with one warning line.
    PrefsDate(std::string key, DateTime defaultValue, Platform::IPreferenceStore& store,
              const Platform::Clock& clock);

private:
    struct StoredDate {
        DateTime value;
        bool writeBack = false;
    };
    static StoredDate ReadStored(const std::string& key, const DateTime& defaultValue,
                                 const Platform::IPreferenceStore& store, const Platform::Clock& clock);
    PrefsDate(std::string key, StoredDate stored, Platform::IPreferenceStore& store,
              const Platform::Clock& clock);

    void Store(const DateTime& value) override;

    const Platform::Clock& _clock;
};
