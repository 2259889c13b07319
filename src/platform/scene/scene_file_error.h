#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/json/json_locator.h"

namespace Platform {

// A scene or template file that cannot be read or does not fit the format. what() is one line:
// "<file>:<line>:<column>: <json pointer>: node '<path>': <problem>" once the place is known (without the
// node part for file-level problems, and "<file>: <problem>" for a file that cannot be opened), so the
// program can print it and stop.
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(std::string file, std::string nodePath, const std::string& problem)
        : SceneFileError(std::move(file), std::move(nodePath), problem, std::nullopt, "") {}

    const std::string& File() const { return _file; }
    // Path of the offending node from the file's top ("Canvas/Table/Cell0"); empty for the file itself.
    const std::string& NodePath() const { return _nodePath; }
    bool IsLocated() const { return _location.has_value(); }
    // The same error at a place of its file: the value at `pointer`, which starts at `location`.
    SceneFileError Located(TextLocation location, const std::string& pointer) const {
        return SceneFileError(_file, _nodePath, _problem, location, pointer);
    }

private:
    SceneFileError(std::string file, std::string nodePath, const std::string& problem,
                   std::optional<TextLocation> location, const std::string& pointer)
        : std::runtime_error(Compose(file, nodePath, problem, location, pointer)),
          _file(std::move(file)),
          _nodePath(std::move(nodePath)),
          _problem(problem),
          _location(location) {}

    static std::string Compose(const std::string& file, const std::string& nodePath,
                               const std::string& problem, const std::optional<TextLocation>& location,
                               const std::string& pointer) {
        std::string text = file;
        if (location) {
            text += ":" + std::to_string(location->line) + ":" + std::to_string(location->column);
        }
        text += ": ";
        if (location && !pointer.empty()) {
            text += pointer + ": ";
        }
        if (!nodePath.empty()) {
            text += "node '" + nodePath + "': ";
        }
        return text + problem;
    }

    std::string _file;
    std::string _nodePath;
    std::string _problem;
    std::optional<TextLocation> _location;
};

}  // namespace Platform
