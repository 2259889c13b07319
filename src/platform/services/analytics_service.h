#pragma once

#include <string_view>

#include "platform/services/analytics_parameters.h"

namespace Platform {

// Where the game's analytics events go: custom events by name, with or without parameters. Sending
// never fails from the caller's side; delivery is the service's business. Game thread only.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // Records an event without parameters.
    virtual void CustomEvent(std::string_view name) = 0;
    // Records an event with its parameters, in their order.
    virtual void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    // Whether recorded events may leave the device; while they may not, nothing is uploaded and what
    // is waiting stays where it is. A service that uploads nothing has nothing to hold.
    virtual void SetUploadAllowed(bool /*allowed*/) {}
};

}  // namespace Platform
