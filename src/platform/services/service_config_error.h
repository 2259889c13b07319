#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A service is configured in a way it cannot run with (a URL that is not allowed, a setting out of
// range). The message names the setting and says what to use instead; the program prints it and exits.
class ServiceConfigError final : public std::runtime_error {
public:
    explicit ServiceConfigError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Platform
