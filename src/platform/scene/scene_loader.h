#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_manager.h"

namespace Platform {

class TemplateLibrary;

// One scene of the build list: its name and its file, relative to the content folder.
struct SceneBuildEntry {
    std::string name;
    std::string file;
};

// Loads and unloads the scenes of the build list (index 0 is the start scene the app opens first).
// Requests are queued and carried out at the end of the frame, after the frame's destructions; their
// completions run there too, never inside the request. Each load and unload writes one log line.
// Registers itself with the manager, which drives it from EndOfFrame; one loader per manager.
class SceneLoader {
public:
    SceneLoader(SceneManager& manager, TemplateLibrary& templates, std::vector<SceneBuildEntry> buildList);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    const std::vector<SceneBuildEntry>& BuildList() const { return _buildList; }
    // The build index of the named scene, or -1.
    int BuildIndexOf(std::string_view name) const;

    // Loads a scene at once, outside the frame walk (the start scene at launch, tools, tests).
    // Throws std::invalid_argument for a name not in the build list, SceneFileError for a broken file.
    Scene& LoadSceneNow(std::string_view name);
    // Queues an additive load; `onLoaded` runs at the end of the frame once the scene is built and
    // active. Throws std::invalid_argument at once for a name not in the build list.
    void LoadSceneAdditive(std::string_view name, std::function<void(Scene&)> onLoaded = nullptr);
    // Queues the unload of the loaded scene with that build index; `onUnloaded` runs at the end of the
    // frame after its objects are destroyed and the manager's unload subscribers have run. Throws
    // std::invalid_argument for an index outside the build list. If no such scene is loaded by then,
    // a warning is logged and `onUnloaded` does not run.
    void UnloadScene(int buildIndex, std::function<void()> onUnloaded = nullptr);

    std::size_t PendingRequestCount() const { return _requests.size(); }

private:
    friend class SceneManager;

    struct Request {
        bool load = true;
        int buildIndex = -1;
        std::function<void(Scene&)> onLoaded;
        std::function<void()> onUnloaded;
    };

    // Called by the manager at the end of the frame: carries out the requests queued so far; those
    // made by their completions wait for the next frame.
    void RunRequests();
    Scene& Load(int buildIndex);
    void Unload(int buildIndex, const std::function<void()>& onUnloaded);
    int RequireIndex(std::string_view name, std::string_view operation) const;

    SceneManager& _manager;
    TemplateLibrary& _templates;
    std::vector<SceneBuildEntry> _buildList;
    std::deque<Request> _requests;
};

}  // namespace Platform
