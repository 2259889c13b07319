#include "platform/scene/scene_preloader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/json/json_file.h"
#include "platform/ui/text.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// Every character a caption or an item's name may show, measured once per font and size so that the
// glyphs are cached before the scene draws its first text.
constexpr std::string_view GLYPHS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"-+/()&%";

// The document of a scene or template file, or nothing for one that cannot be read.
Json ReadJson(const std::filesystem::path& path, const std::string& file) {
    try {
        return JsonFile::Read<Json>(path, file).root;
    } catch (const JsonFileError&) {
        return Json();
    }
}

// Calls `visit` for every node object of a scene or template file's tree.
void ForEachNode(const Json& node, const std::function<void(const Json&)>& visit) {
    if (!node.is_object()) {
        return;
    }
    visit(node);
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const Json& child : *children) {
            ForEachNode(child, visit);
        }
    }
}

// Calls `visit` for a property that names a template file (or a list of them), as prefab references do.
void ForEachTemplateName(const Json& value, const std::function<void(const std::string&)>& visit) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.ends_with(".json")) {
            visit(text);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            ForEachTemplateName(item, visit);
        }
    }
}

std::string StringOf(const Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

ScenePreloader::ScenePreloader(std::filesystem::path contentDir, std::string sceneFile,
                               TemplateLibrary& templates, std::vector<std::string> extraTextures)
    : _contentDir(std::move(contentDir)),
      _sceneFile(std::move(sceneFile)),
      _templateLibrary(templates),
      _textures(std::move(extraTextures)) {}

void ScenePreloader::Add(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

void ScenePreloader::AddText(const std::string& font, float size, const std::string& text) {
    const auto same = [&](std::string_view shown) {
        return [&, shown](const TextItem& item) {
            return item.font == font && item.size == size && item.text == shown;
        };
    };
    if (std::find_if(_texts.begin(), _texts.end(), same(GLYPHS)) == _texts.end()) {
        _texts.push_back(TextItem{font, size, std::string(GLYPHS)});
    }
    if (!text.empty() && std::find_if(_texts.begin(), _texts.end(), same(text)) == _texts.end()) {
        _texts.push_back(TextItem{font, size, text});
    }
}

void ScenePreloader::ReadFile(const std::filesystem::path& contentDir, const std::string& file,
                              bool isTemplate) {
    if (!_filesRead.insert(file).second) {
        return;  // read already, or a cycle of templates, which the scene's own load reports
    }
    const Json document = ReadJson(contentDir / file, file);
    if (!document.is_object()) {
        return;
    }
    const auto visit = [&](const Json& node) {
        const std::string nested = StringOf(node, "template");
        if (!nested.empty()) {
            // Nested templates first: a template is built with the ones it names.
            ReadFile(contentDir, nested, true);
        }
        auto components = node.find("components");
        if (components == node.end() || !components->is_array()) {
            return;
        }
        for (const Json& component : *components) {
            if (!component.is_object()) {
                continue;
            }
            for (const auto& [key, value] : component.items()) {
                ForEachTemplateName(value,
                                    [&](const std::string& name) { ReadFile(contentDir, name, true); });
            }
            Add(_textures, StringOf(component, "sprite"));
            if (StringOf(component, "type") == "Text") {
                auto size = component.find("fontSize");
                AddText(StringOf(component, "font"),
                        size != component.end() && size->is_number() ? size->get<float>()
                                                                     : Text::DEFAULT_FONT_SIZE,
                        StringOf(component, "text"));
            }
        }
    };
    if (auto roots = document.find("roots"); roots != document.end() && roots->is_array()) {
        for (const Json& root : *roots) {
            ForEachNode(root, visit);
        }
    }
    if (auto root = document.find("root"); root != document.end()) {
        ForEachNode(*root, visit);
    }
    if (isTemplate) {
        Add(_templates, file);
    }
}

void ScenePreloader::Step(IRenderBackend& backend, float canvasScale) {
    if (!_listed) {
        std::vector<std::string> extra = std::move(_textures);
        _textures.clear();
        ReadFile(_contentDir, _sceneFile, false);
        for (const std::string& texture : extra) {
            Add(_textures, texture);
        }
        // A font file's sizes share one face, whose cached glyphs go at every change of size.
        std::stable_sort(_texts.begin(), _texts.end(), [](const TextItem& a, const TextItem& b) {
            return std::tie(a.font, a.size) < std::tie(b.font, b.size);
        });
        _listed = true;
        return;
    }
    backend.SetPictureScaleHint(canvasScale);
    for (std::size_t done = 0; done < ITEMS_PER_STEP && !Done(); ++done) {
        LoadItem(_next++, backend, canvasScale);
    }
}

void ScenePreloader::LoadItem(std::size_t index, IRenderBackend& backend, float canvasScale) {
    if (index < _templates.size()) {
        try {
            _templateLibrary.Get(_templates[index]);
        } catch (const std::exception&) {
            // A broken template is reported, with where it is wrong, when the scene itself loads.
        }
        return;
    }
    index -= _templates.size();
    if (index < _textures.size()) {
        backend.LoadTexture(_textures[index]);
        return;
    }
    const TextItem& item = _texts[index - _textures.size()];
    TextStyle style;
    style.font = item.font;
    style.size = item.size * canvasScale;
    style.wrap = false;
    backend.MeasureText(item.text, std::numeric_limits<float>::max(), style);
}

float ScenePreloader::Progress() const {
    const std::size_t count = ItemCount();
    if (!_listed) {
        return 0.0f;
    }
    return count == 0 ? 1.0f : static_cast<float>(_next) / static_cast<float>(count);
}

}  // namespace Platform
