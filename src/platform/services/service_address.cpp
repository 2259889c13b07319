/*
 * Decides from scheme and host whether a service address is allowed, returning an empty string for
 * yes and a phrase for no. The comparisons are exact, so "HTTPS" is refused.
 */
#include "platform/services/service_address.h"

namespace Platform {
namespace {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // 127.0.0.0/8, written as a dotted quad.
    if (!host.starts_with("127.")) {
        return false;
    }
    int dots = 0;
    // Digits and dots only: a host name such as 127.example.com may belong to another machine.
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

std::string CheckServiceAddress(std::string_view scheme, std::string_view host) {
    if (scheme == "https") {
        return {};
    }
    if (scheme == "http" && IsLoopbackHost(host)) {
        return {};
    }
    if (scheme == "http") {
        return "uses plain http to another machine; use https:// (plain http is only for 127.0.0.1 or "
               "localhost)";
    }
    return "uses the scheme \"" + std::string(scheme) + "\"; use https://";
}

}  // namespace Platform
