/*
 * Starts the offline SDK once: the first Init logs, and repeats return early.
 */
#include "platform/services/social_sdk.h"

#include "platform/core/log.h"

namespace Platform {

void OfflineSocialSdk::Init() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    Log::Info("SocialSdk: started without a social network on this platform");
}

}  // namespace Platform
