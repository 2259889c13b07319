#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The rule for a service's address, given its parsed scheme and host: empty when https, or http to
// this machine (localhost, 127.x.x.x, [::1]); otherwise what is wrong, as a phrase.
std::string CheckServiceAddress(std::string_view scheme, std::string_view host);

}  // namespace Platform
