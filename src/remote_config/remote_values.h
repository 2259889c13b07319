#pragma once

#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_int.h"

namespace Game::Settings {

// The remotely tuned switches and delays of the level advertising policy. Each property returns the
// present value of its record, so the records must have been filled (they are in the remotes
// controller's configs); reading one that was not throws std::logic_error naming its key.
class RemoteValues {
public:
    // Every record must be given (std::invalid_argument otherwise) and outlive this object.
    RemoteValues(const Remote::RemoteConfigInt* interstitialStartLevel,
                 const Remote::RemoteConfigInt* interstitialAfterBackgroundDelay,
                 const Remote::RemoteConfigInt* interstitialInactivityDelay,
                 const Remote::RemoteConfigBool* interstitialBeforeResult,
                 const Remote::RemoteConfigBool* interstitialAfterResult,
                 const Remote::RemoteConfigBool* interstitialAfterBackground,
                 const Remote::RemoteConfigBool* interstitialInactivity);
    RemoteValues(const RemoteValues&) = delete;
    RemoteValues& operator=(const RemoteValues&) = delete;

    // Lowest completed level number (1-based) that gets the result interstitials.
    int InterstitialStartLevel() const { return _interstitialStartLevel->RequiredValue(); }
    // Seconds since the last interstitial request before a return-from-background interstitial.
    int InterstitialAfterBackgroundDelay() const {
        return _interstitialAfterBackgroundDelay->RequiredValue();
    }
    // Switch of the after-result interstitial.
    bool InterstitialAfterResult() const { return _interstitialAfterResult->RequiredValue(); }
    // Switch of the before-result interstitial.
    bool InterstitialBeforeResult() const { return _interstitialBeforeResult->RequiredValue(); }
    // Switch of the return-from-background interstitial.
    bool InterstitialAfterBackground() const { return _interstitialAfterBackground->RequiredValue(); }
    // Switch of the inactivity interstitial.
    bool InterstitialInactivity() const { return _interstitialInactivity->RequiredValue(); }
    // Seconds without a touch before the inactivity interstitial.
    int InterstitialInactivityDelay() const { return _interstitialInactivityDelay->RequiredValue(); }

private:
    const Remote::RemoteConfigInt* _interstitialStartLevel;
    const Remote::RemoteConfigInt* _interstitialAfterBackgroundDelay;
    const Remote::RemoteConfigInt* _interstitialInactivityDelay;
    const Remote::RemoteConfigBool* _interstitialBeforeResult;
    const Remote::RemoteConfigBool* _interstitialAfterResult;
    const Remote::RemoteConfigBool* _interstitialAfterBackground;
    const Remote::RemoteConfigBool* _interstitialInactivity;
};

}  // namespace Game::Settings
