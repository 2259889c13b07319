#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"

namespace Platform {

// The template files of the content folder ("templates/item_cell.json"), each read once on first use
// and kept, outside any scene, for as long as the library lives; scene files and code copy them with
// SceneObject::Instantiate. Must outlive every scene that refers to its templates.
class TemplateLibrary {
public:
    TemplateLibrary(std::filesystem::path contentDir, const ComponentRegistry& registry);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;
    ~TemplateLibrary();

    // The root of the template at `path` (relative to the content folder). Throws SceneFileError when
    // the file is missing or broken, when the path leaves the content folder, or when templates
    // include each other in a cycle.
    SceneObject& Get(std::string_view path);
    bool IsLoaded(std::string_view path) const { return _templates.find(path) != _templates.end(); }

    const std::filesystem::path& ContentDir() const { return _contentDir; }
    const ComponentRegistry& Registry() const { return _registry; }

private:
    std::filesystem::path _contentDir;
    const ComponentRegistry& _registry;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> _templates;
    std::vector<std::string> _loading;
};

}  // namespace Platform
