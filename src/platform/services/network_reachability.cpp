/*
 * Answers whether the device has a network, from the operating system, the browser or a fixed
 * value, and turns a mode's name into the object that gives the answer. The system answer is asked
 * anew on each query.
 */
#include "platform/services/network_reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace Platform {

#ifdef __EMSCRIPTEN__

// The page cannot see the interfaces; the browser says whether it is online.
bool OsNetworkReachability::IsReachable() const {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

#else

// No traffic is sent: true means that an interface is ready, not that a server can be reached.
bool OsNetworkReachability::IsReachable() const {
    ifaddrs* interfaces = nullptr;
    // When the list cannot be read, the device counts as offline.
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !reachable; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address; reading its family would
        // dereference null.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const unsigned int flags = entry->ifa_flags;
        // IFF_UP alone is not enough: an enabled interface may lack a working link, which
        // IFF_RUNNING tells.
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                    (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return reachable;
}

#endif

// The match is exact, so "Online" gives none.
std::optional<NetworkReachabilityMode> ParseNetworkReachabilityMode(std::string_view text) {
    if (text == "system") {
        return NetworkReachabilityMode::System;
    }
    if (text == "online") {
        return NetworkReachabilityMode::Online;
    }
    if (text == "offline") {
        return NetworkReachabilityMode::Offline;
    }
    return std::nullopt;
}

std::string_view ToString(NetworkReachabilityMode mode) {
    switch (mode) {
        case NetworkReachabilityMode::System:
            return "system";
        case NetworkReachabilityMode::Online:
            return "online";
        case NetworkReachabilityMode::Offline:
            return "offline";
    }
    // Reached only for a value outside the enumerators.
    return "system";
}

std::unique_ptr<INetworkReachability> CreateNetworkReachability(NetworkReachabilityMode mode) {
    switch (mode) {
        case NetworkReachabilityMode::Online:
            return std::make_unique<FixedNetworkReachability>(true);
        case NetworkReachabilityMode::Offline:
            return std::make_unique<FixedNetworkReachability>(false);
        case NetworkReachabilityMode::System:
            break;
    }
    return std::make_unique<OsNetworkReachability>();
}

}  // namespace Platform
