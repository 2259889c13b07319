#pragma once

#include <string>

namespace Game::Tools {

// Something a developer can poke at run time through the universal tester.
class ITestable {
public:
    virtual ~ITestable() = default;
    // Runs the check and describes its outcome; an empty text writes nothing to the log.
    virtual std::string Test() = 0;
};

}  // namespace Game::Tools
