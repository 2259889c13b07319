#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

// Whether the device can reach a network right now, as the phone's connectivity query reports it.
// Game thread only.
class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;

    // True when some network other than this machine's loopback is up.
    virtual bool IsReachable() const = 0;
};

// Asks the operating system on every query: reachable when an interface other than loopback is up and
// running and has an IPv4 or IPv6 address.
class OsNetworkReachability final : public INetworkReachability {
public:
    bool IsReachable() const override;
};

// Always gives the answer it was made with (testers' "offline" and "online" switches, tests).
class FixedNetworkReachability final : public INetworkReachability {
public:
    explicit FixedNetworkReachability(bool reachable) : _reachable(reachable) {}

    bool IsReachable() const override { return _reachable; }
    void SetReachable(bool reachable) { _reachable = reachable; }

private:
    bool _reachable;
};

// Where the reachability answer comes from.
enum class NetworkReachabilityMode { System, Online, Offline };

// "system", "online" or "offline"; none for any other text.
std::optional<NetworkReachabilityMode> ParseNetworkReachabilityMode(std::string_view text);
std::string_view ToString(NetworkReachabilityMode mode);

// The reachability source for a mode: the operating system's answer, or a fixed one.
std::unique_ptr<INetworkReachability> CreateNetworkReachability(NetworkReachabilityMode mode);

}  // namespace Platform
