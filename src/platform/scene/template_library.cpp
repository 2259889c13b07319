/*
 * Turns a template path into an object tree, reading the file on the first request and answering
 * later ones from the map. The reader gets this library, so nested templates come back through Get
 * while the outer path still sits in _loading; that is how a cycle is noticed.
 */
#include "platform/scene/template_library.h"

#include <algorithm>

#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_file_reader.h"

namespace Platform {

TemplateLibrary::TemplateLibrary(std::filesystem::path contentDir, const ComponentRegistry& registry)
    : _contentDir(std::move(contentDir)), _registry(registry) {}

TemplateLibrary::~TemplateLibrary() = default;

SceneObject& TemplateLibrary::Get(std::string_view path) {
    auto found = _templates.find(path);
    if (found != _templates.end()) {
        return *found->second;
    }
    std::string key(path);
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        std::string chain;
        for (const std::string& loading : _loading) {
            chain += loading + " -> ";
        }
        throw SceneFileError(key, "", "templates include each other: " + chain + key);
    }
    _loading.push_back(key);
    std::unique_ptr<SceneObject> root;
    try {
        root = SceneFileReader(*this).ReadTemplate(key);
    } catch (...) {
        // Left in the list, a failed path would make the next Get report a cycle.
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    SceneObject& loaded = *root;
    _templates.emplace(std::move(key), std::move(root));
    return loaded;
}

}  // namespace Platform
