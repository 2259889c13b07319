#pragma once

#include "platform/core/clock.h"

namespace Game::Analytics {

// The persistent values the analytics controller counts with: the ad counters and retention entries
// of the Saves table, read and written through their preference wrappers. The application supplies
// the Saves-backed implementation; tests may use an in-memory one.
class IAnalyticsSaves {
public:
    enum class Counter {
        InterstitialTotalCount,           // "INTERSTITAL_TOTAL_KEY"
        InterstitialShowCount,            // "INTERSTITIAL_SHOW_KEY"
        InterstitialNoAdsFailCount,       // "INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY"
        InterstitialNoInternetFailCount,  // "INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY"
        RewardedTotalCount,               // "REWARDED_TOTAL_KEY"
        RewardedShowCount,                // "REWARDED_SHOW_KEY"
        RewardedNoAdsFailCount,           // "REWARDED_NO_ADS_FAIL_COUNT_KEY"
        RewardedNoInternetFailCount,      // "REWARDED_NO_INTERNET_FAIL_COUNT_KEY"
        LastRetantionDay,                 // "LAST_RETENTION_DAY_KEY"
        IsFirstRun,                       // "IS_FIRST_RUN_KEY"
    };

    virtual ~IAnalyticsSaves() = default;

    // The value of a counter.
    virtual int Get(Counter counter) const = 0;
    // Stores a counter's new value.
    virtual void Set(Counter counter, int value) = 0;
    // FirstRunDate as a local wall-clock time (an instant shifted by the local offset, as
    // Clock::LocalNow gives it).
    virtual Platform::Clock::TimePoint FirstRunDate() const = 0;
    // Sets FirstRunDate to the current local time.
    virtual void SetFirstRunDateToNow() = 0;
    // Sets FirstLaunchDate to the current local time.
    virtual void SetFirstLaunchDateToNow() = 0;
};

}  // namespace Game::Analytics
