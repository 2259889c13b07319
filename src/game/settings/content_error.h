#pragma once

#include <stdexcept>
#include <string>

namespace Game::Settings {

// Content that cannot be read or does not fit the format. what() is one line naming the file, the
// place (line:column and JSON pointer) and what is wrong; the program prints it and exits with 1.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Game::Settings
