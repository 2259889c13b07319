/*
 * Gives the analytics controller typed access to its counters and dates in the saves table.
 * Reading and writing a counter share one lookup from key to entry, and the stored first-run date
 * is turned into the clock's time-point form on the way out. No value is kept here, so each call
 * works on the entry itself.
 */
#include "app/analytics_saves_entries.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

PrefsInt& AnalyticsSavesEntries::Entry(Counter counter) const {
    switch (counter) {
        case Counter::InterstitialTotalCount:
            return _saves.InterstitialTotalCount();
        case Counter::InterstitialShowCount:
            return _saves.InterstitialShowCount();
        case Counter::InterstitialNoAdsFailCount:
            return _saves.InterstitialNoAdsFailCount();
        case Counter::InterstitialNoInternetFailCount:
            return _saves.InterstitialNoInternetFailCount();
        case Counter::RewardedTotalCount:
            return _saves.RewardedTotalCount();
        case Counter::RewardedShowCount:
            return _saves.RewardedShowCount();
        case Counter::RewardedNoAdsFailCount:
            return _saves.RewardedNoAdsFailCount();
        case Counter::RewardedNoInternetFailCount:
            return _saves.RewardedNoInternetFailCount();
        case Counter::LastRetantionDay:
            return _saves.LastRetantionDay();
        case Counter::IsFirstRun:
            return _saves.IsFirstRun();
    }
    // The switch has no default, so a counter added without a case of its own ends up here, as
    // does a number cast to the enum.
    throw std::invalid_argument("AnalyticsSavesEntries: unknown counter " +
                                std::to_string(static_cast<int>(counter)));
}

int AnalyticsSavesEntries::Get(Counter counter) const {
    return Entry(counter).Value();
}

void AnalyticsSavesEntries::Set(Counter counter, int value) {
    Entry(counter).SetValue(value);
}

Platform::Clock::TimePoint AnalyticsSavesEntries::FirstRunDate() const {
    DateTime date = _saves.FirstRunDate().Value();
    if (date.Kind() != DateTimeKind::Local) {
        date = date.ToLocalTime(_clock);
    }
    // Local ticks since 0001-01-01 as an instant shifted by the local offset, as Clock::LocalNow gives.
    // A date beyond what a time point holds (a damaged entry) is clamped, a day short of the limit so
    // that calendar arithmetic on it cannot overflow.
    using namespace std::chrono;
    // The clamp works on whole seconds, before the change to the finer unit, because that change
    // is what would overflow. A nanosecond clock, for example, reaches about 292 years either side
    // of 1970, so a date in year 1 lies outside it.
    constexpr std::int64_t LIMIT_SECONDS =
        duration_cast<seconds>(Platform::Clock::TimePoint::duration::max()).count() - 86'400;
    const std::int64_t fromEpoch = date.Ticks() - DateTime::UNIX_EPOCH_TICKS;
    const std::int64_t wholeSeconds =
        std::clamp(fromEpoch / DateTime::TICKS_PER_SECOND, -LIMIT_SECONDS, LIMIT_SECONDS);
    // Division and remainder both round toward zero, so the parts share a sign and add up before
    // 1970 too. A tick is 100 ns: -15,000,000 ticks give -1 s and -5,000,000 ticks, together -1.5
    // s.
    const std::int64_t remainder = fromEpoch % DateTime::TICKS_PER_SECOND;
    return Platform::Clock::TimePoint(duration_cast<Platform::Clock::TimePoint::duration>(
        seconds(wholeSeconds) + nanoseconds(remainder * 100)));
}

void AnalyticsSavesEntries::SetFirstRunDateToNow() {
    _saves.FirstRunDate().SetValue(DateTime::Now(_clock));
}

void AnalyticsSavesEntries::SetFirstLaunchDateToNow() {
    _saves.FirstLaunchDate().SetValue(DateTime::Now(_clock));
}
