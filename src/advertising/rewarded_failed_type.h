#pragma once

#include <cstdint>
#include <string_view>

namespace Advertising {

// Why an interstitial or a rewarded ad could not be shown.
enum class RewardedFailedType : std::int32_t {
    None = 0,
    NoInternet = 1,
    NoVideoAvailable = 2,
};

// The enumerator's name ("None", "NoInternet", "NoVideoAvailable"); "Unknown" for another value.
constexpr std::string_view ToString(RewardedFailedType type) {
    switch (type) {
        case RewardedFailedType::None:
            return "None";
        case RewardedFailedType::NoInternet:
            return "NoInternet";
        case RewardedFailedType::NoVideoAvailable:
            return "NoVideoAvailable";
    }
    return "Unknown";
}

}  // namespace Advertising
