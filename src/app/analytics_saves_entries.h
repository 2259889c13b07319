#pragma once

#include "analytics/analytics_saves.h"
#include "app/saves.h"

// The analytics controller's persistent values, kept in the Saves table's entries.
class AnalyticsSavesEntries final : public Game::Analytics::IAnalyticsSaves {
public:
    // `saves` and `clock` must outlive this object.
    AnalyticsSavesEntries(Saves& saves, const Platform::Clock& clock) : _saves(saves), _clock(clock) {}

    int Get(Counter counter) const override;
    void Set(Counter counter, int value) override;
    Platform::Clock::TimePoint FirstRunDate() const override;
    void SetFirstRunDateToNow() override;
    void SetFirstLaunchDateToNow() override;

private:
    PrefsInt& Entry(Counter counter) const;

    Saves& _saves;
    const Platform::Clock& _clock;
};
