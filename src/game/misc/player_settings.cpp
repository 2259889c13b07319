/*
 * Keeps three on/off choices in step between the preference store, observable properties and the
 * platform's display preferences. Construction loads and applies them; after that a display setter
 * applies the value first and then goes through Store, which writes and notifies on a real change.
 * The usage-data choice touches no display preference.
 */
#include "game/misc/player_settings.h"

#include "platform/core/display_preferences.h"

namespace Game::Misc {
namespace {

// Stored as an int: 0 reads as off and any other number as on.
bool ReadSwitch(const Platform::IPreferenceStore& preferences, std::string_view key, bool fallback) {
    return preferences.GetInt(key, fallback ? 1 : 0) != 0;
}

void ApplyLargeText(bool on) {
    Platform::DisplayPreferences::SetTextScale(on ? Platform::DisplayPreferences::LARGE_TEXT_SCALE
                                                  : Platform::DisplayPreferences::NORMAL_TEXT_SCALE);
}

}  // namespace

PlayerSettings::PlayerSettings(Platform::IPreferenceStore& preferences)
    : _preferences(preferences),
      _largeText(ReadSwitch(preferences, LARGE_TEXT_KEY, false)),
      _reduceMotion(ReadSwitch(preferences, REDUCE_MOTION_KEY, false)),
      _shareUsageData(StoredShareUsageData(preferences)) {
    ApplyLargeText(_largeText.Value());
    Platform::DisplayPreferences::SetReduceMotion(_reduceMotion.Value());
}

PlayerSettings::~PlayerSettings() {
    Platform::DisplayPreferences::Reset();
}

bool PlayerSettings::StoredShareUsageData(const Platform::IPreferenceStore& preferences) {
    return ReadSwitch(preferences, SHARE_USAGE_DATA_KEY, true);
}

void PlayerSettings::SetLargeText(bool on) {
    ApplyLargeText(on);
    Store(LARGE_TEXT_KEY, _largeText, on);
}

void PlayerSettings::SetReduceMotion(bool on) {
    Platform::DisplayPreferences::SetReduceMotion(on);
    Store(REDUCE_MOTION_KEY, _reduceMotion, on);
}

void PlayerSettings::SetShareUsageData(bool on) {
    Store(SHARE_USAGE_DATA_KEY, _shareUsageData, on);
}

// The preference is written before the property changes, so a subscriber that reads the store on
// notification finds the new value there.
void PlayerSettings::Store(std::string_view key, Platform::ReactiveProperty<bool>& property, bool on) {
    if (property.Value() == on) {
        return;
    }
    _preferences.SetInt(key, on ? 1 : 0);
    property.SetValue(on);
}

}  // namespace Game::Misc
