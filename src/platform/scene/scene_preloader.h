#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_backend.h"
#include "platform/scene/template_library.h"

namespace Platform {

// Loads ahead, a few items a frame, what a scene file will need when it is loaded, so that its first
// frame does no loading: the templates it names, by node or by property (built into the template
// library, with those they name in turn), the textures its images and particles show, and the fonts of
// its texts (opened at the size they are drawn at, with their words measured). A file that cannot be
// read is left for the scene's own load to report.
class ScenePreloader {
public:
    // Enough for every window of the level's scene to be in before start-up loads it (0.3 s after the
    // remote settings), without a long splash frame.
    static constexpr std::size_t ITEMS_PER_STEP = 8;

    // Reads nothing yet. `sceneFile` is relative to `contentDir`; `extraTextures` are loaded too
    // (pictures the scene's code sets, like the level's icons). `templates` must outlive the preloader.
    ScenePreloader(std::filesystem::path contentDir, std::string sceneFile, TemplateLibrary& templates,
                   std::vector<std::string> extraTextures);

    // The first step reads the scene file and, through it, its templates, and lists what to load; every
    // step then loads the next ITEMS_PER_STEP items. `canvasScale` is the pixels per reference unit of
    // the canvas that will draw the scene's texts and pictures (the backend's picture scale hint).
    void Step(IRenderBackend& backend, float canvasScale);

    // Share of the items loaded, 0 to 1 (1 once there is nothing left to load).
    float Progress() const;
    bool Done() const { return _listed && _next >= ItemCount(); }

private:
    struct TextItem {
        std::string font;
        float size = 0.0f;
        std::string text;
    };

    void ReadFile(const std::filesystem::path& contentDir, const std::string& file, bool isTemplate);
    void Add(std::vector<std::string>& list, const std::string& item);
    // A text to measure, after the glyph set of its font and size.
    void AddText(const std::string& font, float size, const std::string& text);
    std::size_t ItemCount() const { return _templates.size() + _textures.size() + _texts.size(); }
    void LoadItem(std::size_t index, IRenderBackend& backend, float canvasScale);

    std::filesystem::path _contentDir;
    std::string _sceneFile;
    TemplateLibrary& _templateLibrary;
    bool _listed = false;
    std::set<std::string, std::less<>> _filesRead;
    std::vector<std::string> _templates;
    std::vector<std::string> _textures;
    std::vector<TextItem> _texts;
    std::size_t _next = 0;
};

}  // namespace Platform
