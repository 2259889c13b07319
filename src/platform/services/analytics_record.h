#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/services/analytics_parameters.h"

namespace Platform {

// The written forms of an analytics event, shared by the event log and the upload:
//   {"id":12,"time":"2025-03-01T12:00:00.250Z","event":"Level_start","params":{"level_num":1}}
class AnalyticsRecord {
public:
    AnalyticsRecord() = delete;

    // The instant as UTC ISO 8601 with milliseconds ("2025-03-01T12:00:00.250Z").
    static std::string FormatTime(Clock::TimePoint instant);
    // The parameters as a JSON object text, in their order. Floats are written in their shortest form
    // (0.1f as 0.1); a float that is not finite is written as null.
    static std::string FormatParameters(const AnalyticsParameters& parameters);
    // One event as a JSON object text; `parameters` is a JSON object text.
    static std::string Format(std::int64_t id, std::string_view time, std::string_view name,
                              std::string_view parameters);
};

}  // namespace Platform
