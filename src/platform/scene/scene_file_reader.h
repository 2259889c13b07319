#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Platform {

class TemplateLibrary;

// Reads scene and template files (JSON) into trees of objects outside any scene. The format:
//   scene file:    {"name": "MainScene", "roots": [node, ...]}   ("root": node for a single root)
//   template file: {"root": node}
//   node:          {"name": "Cell0",                       required unless "template" gives it
//                   "template": "templates/item_cell.json",  the node is a copy of that template
//                   "active": true, "layer": 5,
//                   "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z] or s,
//                   "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "anchor": [x, y] (both),
//                            "pivot": [x, y], "size": [w, h], "position": [x, y], "depth": z,
//                            "offsetMin": [x, y], "offsetMax": [x, y]}  or "fill",
//                   "components": [{"type": "Image", "sprite": "icons/x.png", "color": "#fff"}, ...],
//                   "overrides": [{"type": "ItemCellView", ...}],  properties for the copied template's
//                                                                   own components (template nodes)
//                   "children": [node, ...]}
// A node with "rect", or under a node with a rectangle, gets a RectTransform. Node-level "position" is
// applied after "rect" and overrides its position. Component properties that are references hold node
// paths from a root of the same file ("Canvas/Table/Cell0") or template paths; they are resolved once
// the whole file is built, so they may point forward. Anything unknown or broken throws a
// SceneFileError naming the file, the line and column, the JSON pointer and the node. Files are read
// within the limits of JsonFile (size, nesting).
class SceneFileReader {
public:
    struct SceneFile {
        std::string name;
        std::vector<std::unique_ptr<SceneObject>> roots;
    };

    explicit SceneFileReader(TemplateLibrary& templates);

    // Reads a scene file at `path` (relative to the content folder).
    SceneFile ReadScene(std::string_view path) const;
    // Reads a template file at `path`; its root keeps the template's name (no copy suffix).
    std::unique_ptr<SceneObject> ReadTemplate(std::string_view path) const;
    // Reads scene text; `displayName` names it in errors.
    SceneFile ParseScene(const std::string& text, const std::string& displayName) const;
    // Reads template text; `displayName` names it in errors.
    std::unique_ptr<SceneObject> ParseTemplate(const std::string& text, const std::string& displayName) const;

    // Checks a content-relative path and returns it as a file path inside the content folder; throws
    // SceneFileError for absolute paths and for paths that climb out with "..".
    static std::string CheckedRelativePath(std::string_view path, const std::string& referrer,
                                           const std::string& nodePath);

private:
    TemplateLibrary& _templates;
};

}  // namespace Platform
