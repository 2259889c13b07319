#pragma once

#include <string_view>

#include "platform/reactive/reactive_property.h"
#include "platform/storage/preference_store.h"

namespace Game::Misc {

// The player's choices beyond sound (the volumes live in SoundVolumeService): "Large text", "Reduce
// motion" and "Share anonymous usage data", each kept in the preference store so the next start
// applies them. Text size and motion take effect at once through the platform's display
// preferences, which this object holds for the run: it puts their defaults back when it goes. One
// per run, in the project scope. Game thread only.
class PlayerSettings {
public:
    // Preference keys, int 0 or 1.
    static constexpr std::string_view LARGE_TEXT_KEY = "LargeText";
    static constexpr std::string_view REDUCE_MOTION_KEY = "ReduceMotion";
    static constexpr std::string_view SHARE_USAGE_DATA_KEY = "ShareUsageData";

    // Reads the stored choices (large text and reduced motion off, sharing on, when absent) and applies
    // them. The store must outlive the object.
    explicit PlayerSettings(Platform::IPreferenceStore& preferences);
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;
    ~PlayerSettings();

    // Whether sharing is on, read as the run's services start (before this object exists).
    static bool StoredShareUsageData(const Platform::IPreferenceStore& preferences);

    const Platform::IReadOnlyReactiveProperty<bool>& LargeText() const { return _largeText; }
    const Platform::IReadOnlyReactiveProperty<bool>& ReduceMotion() const { return _reduceMotion; }
    const Platform::IReadOnlyReactiveProperty<bool>& ShareUsageData() const { return _shareUsageData; }

    // Each stores the choice, applies it and tells the subscribers; the same value changes nothing.
    void SetLargeText(bool on);
    void SetReduceMotion(bool on);
    void SetShareUsageData(bool on);

private:
    void Store(std::string_view key, Platform::ReactiveProperty<bool>& property, bool on);

    Platform::IPreferenceStore& _preferences;
    Platform::ReactiveProperty<bool> _largeText;
    Platform::ReactiveProperty<bool> _reduceMotion;
    Platform::ReactiveProperty<bool> _shareUsageData;
};

}  // namespace Game::Misc
