/*
 * Turns entries of the build list into live scenes and takes them down again. A name is resolved
 * to a build index when the request is made, and a queued request carries that index. The manager
 * drains the queue through RunRequests, so queued loads and unloads run in the order they were
 * asked for, while LoadSceneNow bypasses the queue. Both paths end in Load, which reads the file
 * into detached roots and hands them to the manager.
 */
#include "platform/scene/scene_loader.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"

namespace Platform {

SceneLoader::SceneLoader(SceneManager& manager, TemplateLibrary& templates,
                         std::vector<SceneBuildEntry> buildList)
    : _manager(manager), _templates(templates), _buildList(std::move(buildList)) {
    // Checked before registering: a destructor does not run when its constructor throws, so a
    // refused second loader leaves the first one registered.
    if (_manager._loader != nullptr) {
        throw std::logic_error("SceneLoader: the scene manager already has a loader; make one per manager");
    }
    _manager._loader = this;
}

SceneLoader::~SceneLoader() {
    _manager._loader = nullptr;
}

int SceneLoader::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SceneLoader::RequireIndex(std::string_view name, std::string_view operation) const {
    int index = BuildIndexOf(name);
    if (index < 0) {
        throw std::invalid_argument("SceneLoader::" + std::string(operation) + ": '" + std::string(name) +
                                    "' is not in the build list; add it there");
    }
    return index;
}

Scene& SceneLoader::LoadSceneNow(std::string_view name) {
    // Load does not check for a walk itself; on the queued path EndOfFrame has already done so.
    _manager.ThrowIfWalking("LoadSceneNow");
    return Load(RequireIndex(name, "LoadSceneNow"));
}

void SceneLoader::LoadSceneAdditive(std::string_view name, std::function<void(Scene&)> onLoaded) {
    Request request;
    request.buildIndex = RequireIndex(name, "LoadSceneAdditive");
    request.onLoaded = std::move(onLoaded);
    _requests.push_back(std::move(request));
}

void SceneLoader::UnloadScene(int buildIndex, std::function<void()> onUnloaded) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        throw std::invalid_argument("SceneLoader::UnloadScene: build index " + std::to_string(buildIndex) +
                                    " is outside the build list (0 to " + std::to_string(_buildList.size()) +
                                    " exclusive)");
    }
    Request request;
    request.load = false;
    request.buildIndex = buildIndex;
    request.onUnloaded = std::move(onUnloaded);
    _requests.push_back(std::move(request));
}

void SceneLoader::RunRequests() {
    // The count is fixed up front: with two requests queued, a third made by a completion stays
    // for the next frame. The empty test covers a completion that drains the queue itself by
    // calling EndOfFrame.
    std::size_t count = _requests.size();
    for (std::size_t i = 0; i < count && !_requests.empty(); ++i) {
        // Taken off the queue before it runs, so a load that throws is not retried and the
        // requests behind it stay queued.
        Request request = std::move(_requests.front());
        _requests.pop_front();
        if (request.load) {
            Scene& scene = Load(request.buildIndex);
            if (request.onLoaded) {
                request.onLoaded(scene);
            }
        } else {
            Unload(request.buildIndex, request.onUnloaded);
        }
    }
}

Scene& SceneLoader::Load(int buildIndex) {
    const SceneBuildEntry& entry = _buildList[static_cast<std::size_t>(buildIndex)];
    // The whole file is read before the manager is touched, so a broken file adds no scene.
    SceneFileReader::SceneFile file = SceneFileReader(_templates).ReadScene(entry.file);
    if (!file.name.empty() && file.name != entry.name) {
        throw SceneFileError(entry.file, "",
                             "the file names its scene '" + file.name +
                                 "', but the build list loads it as '" + entry.name + "'");
    }
    Scene& scene = _manager.AddScene(entry.name, buildIndex, std::move(file.roots));
    Log::Info("SceneLoader: loaded " + entry.name);
    return scene;
}

void SceneLoader::Unload(int buildIndex, const std::function<void()>& onUnloaded) {
    // Looked up now, not when the request was made. If the same entry is loaded twice, one request
    // removes just the earlier scene.
    Scene* scene = _manager.FindSceneByBuildIndex(buildIndex);
    const std::string& name = _buildList[static_cast<std::size_t>(buildIndex)].name;
    if (scene == nullptr) {
        Log::Warning("SceneLoader: cannot unload " + name + " (build index " + std::to_string(buildIndex) +
                     "): it is not loaded");
        return;
    }
    _manager.UnloadSceneNow(*scene);
    Log::Info("SceneLoader: unloaded " + name);
    if (onUnloaded) {
        onUnloaded();
    }
}

}  // namespace Platform
