/*
 * Ties seven records to the value set and refuses a null pointer for each of them. The check runs
 * in the initializer list, so construction either throws or leaves every pointer set, and the
 * getters can dereference them unchecked. Only pointers are kept, so values are read from the
 * records at each call.
 */
#include "remote_config/remote_values.h"

#include <stdexcept>

namespace Game::Settings {
namespace {

template <class T>
const T* Required(const T* record, const char* field) {
    // Tests presence only; a record may still be unfilled at this point.
    if (record == nullptr) {
        throw std::invalid_argument(std::string("RemoteValues: the record ") + field +
                                    " is missing; give every remote value a record");
    }
    return record;
}

}  // namespace

// Members are initialised in declaration order, so if both delays are null, the exception names
// _interstitialAfterBackgroundDelay.
RemoteValues::RemoteValues(const Remote::RemoteConfigInt* interstitialStartLevel,
                           const Remote::RemoteConfigInt* interstitialAfterBackgroundDelay,
                           const Remote::RemoteConfigInt* interstitialInactivityDelay,
                           const Remote::RemoteConfigBool* interstitialBeforeResult,
                           const Remote::RemoteConfigBool* interstitialAfterResult,
                           const Remote::RemoteConfigBool* interstitialAfterBackground,
                           const Remote::RemoteConfigBool* interstitialInactivity)
    : _interstitialStartLevel(Required(interstitialStartLevel, "_interstitialStartLevel")),
      _interstitialAfterBackgroundDelay(
          Required(interstitialAfterBackgroundDelay, "_interstitialAfterBackgroundDelay")),
      _interstitialInactivityDelay(Required(interstitialInactivityDelay, "_interstitialInactivityDelay")),
      _interstitialBeforeResult(Required(interstitialBeforeResult, "_interstitialBeforeResult")),
      _interstitialAfterResult(Required(interstitialAfterResult, "_interstitialAfterResult")),
      _interstitialAfterBackground(Required(interstitialAfterBackground, "_interstitialAfterBackground")),
      _interstitialInactivity(Required(interstitialInactivity, "_interstitialInactivity")) {}

}  // namespace Game::Settings
