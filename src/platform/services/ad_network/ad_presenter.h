#pragma once

#include <functional>
#include <string>

#include "platform/services/ad_network/ad_network.h"

namespace Platform {

enum class FullScreenAdKind { Interstitial, Rewarded };

// What a full-screen ad shows besides its countdown.
struct FullScreenAdContent {
    FullScreenAdKind kind = FullScreenAdKind::Interstitial;
    std::string networkName;
    std::string adUnit;
};

// Puts the simulated network's ads on screen. The network decides everything (timing, closability,
// rewards); a presenter only shows what it is told and reports presses of the close button.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    // Covers the game with a full-screen ad. `onCloseClicked` runs on the game thread whenever the
    // player presses the close button while it is enabled; it may hide the ad from inside the call.
    virtual void ShowFullScreen(const FullScreenAdContent& content, std::function<void()> onCloseClicked) = 0;
    // The countdown of the ad on screen: whole seconds left are shown rounded up; `closable` enables
    // the close button.
    virtual void UpdateFullScreen(float secondsLeft, bool closable) = 0;
    // Removes the full-screen ad; nothing happens when none is shown.
    virtual void HideFullScreen() = 0;

    // Shows the banner strip at the given edge, labelled with the network and ad unit.
    virtual void ShowBanner(const std::string& networkName, const std::string& adUnit,
                            BannerPosition position) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Platform
