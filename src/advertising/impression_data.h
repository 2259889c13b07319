#pragma once

#include <optional>
#include <string>

namespace Advertising {

// One ad impression as the serving network reported it.
struct ImpressionData {
    // Revenue of this impression; the mediators always fill it (0 when the network gave none).
    std::optional<double> PublisherRevenue;
    // The ad network that served the impression.
    std::string NetworkName;
    // The ad unit format as the network names it.
    std::string AdUnitFormat;

    bool operator==(const ImpressionData&) const = default;
};

}  // namespace Advertising
