#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A scene or template file that cannot be read or does not fit the format. what() is one line:
// "<file>: node '<path>': <problem>" (without the node part for file-level problems), so the program
// can print it and stop.
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(std::string file, std::string nodePath, const std::string& problem)
        : std::runtime_error(Compose(file, nodePath, problem)),
          _file(std::move(file)),
          _nodePath(std::move(nodePath)) {}

    const std::string& File() const { return _file; }
    // Path of the offending node from the file's top ("Canvas/Table/Cell0"); empty for the file itself.
    const std::string& NodePath() const { return _nodePath; }

private:
    static std::string Compose(const std::string& file, const std::string& nodePath,
                               const std::string& problem) {
        return nodePath.empty() ? file + ": " + problem : file + ": node '" + nodePath + "': " + problem;
    }

    std::string _file;
    std::string _nodePath;
};

}  // namespace Platform
