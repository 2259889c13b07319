/*
 * Turns JSON scene and template files into object trees. The text is parsed, then FileBuilder
 * works in two passes: BuildRoot creates the nodes and their components and queues each
 * component's properties, and ResolveComponents applies the queue once the whole file is built, so
 * a property can refer to a node that comes later. Both passes run inside Locating, which uses the
 * shared _pointer to give an error its line and column. Nodes made from a template are copies of
 * objects from the TemplateLibrary, and the caller owns the finished trees.
 */
#include "platform/scene/scene_file_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/json/json_file.h"
#include "platform/json/json_places.h"
#include "platform/scene/component_properties.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// A key outside this list is an error, so a misspelled key is reported instead of being ignored.
// Keep the count equal to the number of entries: too small does not compile, and too large leaves
// empty entries that would accept an empty key.
constexpr std::array<std::string_view, 11> NODE_KEYS = {"name",       "template",  "active",  "layer",
                                                        "position",   "rotation",  "scale",   "rect",
                                                        "components", "overrides", "children"};
constexpr std::array<std::string_view, 9> RECT_KEYS = {
    "anchorMin", "anchorMax", "anchor", "pivot", "size", "position", "depth", "offsetMin", "offsetMax"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Renders a value for an error message. dump() without an indent gives a single line, which keeps
// what() on one line, and the cut after 60 bytes stops a large array or object from filling the
// message.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 60) + "..." : text;
}

Json ParseJson(const std::string& text, const std::string& displayName) {
    try {
        return JsonFile::Parse<Json>(text, displayName).root;
    } catch (const JsonFileError& error) {
        // No node is known yet, so the node path is empty. The place comes from the parser's error
        // when it has one; otherwise the message names only the file and the problem.
        const SceneFileError failure(displayName, "",
                                     (error.IsSyntaxError() ? "invalid JSON: " : "") + error.Problem());
        throw error.Location() ? failure.Located(*error.Location(), "") : failure;
    }
}

std::string ReadText(const std::filesystem::path& file, const std::string& displayName) {
    // Binary mode passes the bytes on unchanged, so the parser and the lookup of error places both
    // work on the file's own text.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SceneFileError(displayName, "", "cannot open the file (looked for " + file.string() + ")");
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds one file's trees, then resolves the properties of its components once every node exists.
class FileBuilder final : public ISceneReferenceResolver {
public:
    // The text must be the one the nodes were parsed from, because JSON pointers into the document
    // are looked up in it to find a line and column.
    FileBuilder(TemplateLibrary& templates, std::string file, const std::string& text)
        : _templates(templates), _file(std::move(file)), _places(text) {}

    // Runs one step of reading the file; its errors get the place of the value being read.
    template <class Step>
    auto Locating(Step step) -> decltype(step()) {
        try {
            return step();
        } catch (const SceneFileError& error) {
            // An error from a template that this file uses carries that template's file name.
            // Placing it here would pair the other file's name with a position in this one.
            if (error.File() != _file || error.IsLocated()) {
                throw;  // another file's error, already placed there
            }
            throw error.Located(_places.Nearest(_pointer), _pointer);
        }
    }

    // Builds one top-level node and remembers it for FindNode. The caller gets the ownership while
    // _roots keeps a plain pointer, so the returned tree must stay alive until ResolveComponents
    // has run.
    std::unique_ptr<SceneObject> BuildRoot(const Json& node, const std::string& placeholderPath,
                                           const std::string& pointer) {
        std::unique_ptr<SceneObject> root = BuildNode(node, placeholderPath, "", false, pointer);
        _roots.push_back(root.get());
        return root;
    }

    // Second pass: applies the queued properties in the order the entries were read, a node's
    // components before its overrides and both before its children's entries. Run it after the
    // last BuildRoot, since FindNode sees only roots that are already registered.
    void ResolveComponents() {
        for (const Pending& pending : _pending) {
            // The first pass left _pointer at the last node it built, so each entry has to bring
            // back its own place.
            _pointer = pending.pointer;
            ComponentProperties properties(*pending.properties, *this, _file, pending.nodePath,
                                           pending.typeName);
            try {
                _templates.Registry().Apply(pending.typeName, *pending.component, properties);
            } catch (const SceneFileError&) {
                throw;
            } catch (const std::exception& error) {
                Fail(pending.nodePath, "component " + pending.typeName + ": " + error.what());
            }
            // Can only be asked after Apply: a key counts as unknown when nothing has read it by
            // then. Only the first such key is reported.
            std::vector<std::string> unread = properties.UnreadKeys();
            if (!unread.empty()) {
                Fail(pending.nodePath,
                     "component " + pending.typeName + " has no property '" + unread.front() + "'");
            }
        }
    }

    // Looks a node up by its path from a root, as in "Canvas/Table/Cell0": the part before the
    // first slash selects the root and the rest is searched below it. With two roots of the same
    // name only the first is searched.
    SceneObject* FindNode(std::string_view path) override {
        std::size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (SceneObject* root : _roots) {
            if (root->Name() == rootName) {
                return root->Find(rest);
            }
        }
        return nullptr;
    }

    // The path is checked against this file, so a bad one is reported here and not in the template
    // it names.
    SceneObject& GetTemplate(std::string_view path) override {
        return _templates.Get(SceneFileReader::CheckedRelativePath(path, _file, ""));
    }

    // Throws without a line and column; Locating adds them from _pointer. A call made outside
    // Locating would therefore give an error without a place.
    [[noreturn]] void Fail(const std::string& nodePath, const std::string& problem) const {
        throw SceneFileError(_file, nodePath, problem);
    }

private:
    // A component that exists already but still waits for its properties. It owns neither the
    // component nor the JSON entry, so the object tree and the parsed document must both outlive
    // the queue. The path, type and pointer are copies kept for error messages.
    struct Pending {
        Component* component = nullptr;
        const Json* properties = nullptr;
        std::string nodePath;
        std::string typeName;
        std::string pointer;
    };

    // Builds a node and, by recursion, everything below it. The placeholder path names the node in
    // errors until its real name is known: the third child of "Canvas" is "Canvas/children[2]"
    // until its name has been read.
    std::unique_ptr<SceneObject> BuildNode(const Json& node, std::string placeholderPath,
                                           const std::string& parentPath, bool parentIsRect,
                                           const std::string& pointer) {
        _pointer = pointer;
        if (!node.is_object()) {
            Fail(placeholderPath, "a node must be an object, not " + Shown(node));
        }
        // Name the node by its path as soon as it has a readable name.
        if (node.contains("name") && node["name"].is_string() &&
            !node["name"].get_ref<const std::string&>().empty()) {
            const std::string& name = node["name"].get_ref<const std::string&>();
            placeholderPath = parentPath.empty() ? name : parentPath + "/" + name;
        }
        for (const auto& [key, value] : node.items()) {
            if (!IsOneOf(key, NODE_KEYS)) {
                Fail(placeholderPath, "unknown node key '" + key + "'");
            }
        }
        std::unique_ptr<SceneObject> object;
        std::string path = placeholderPath;
        if (node.contains("template")) {
            const Json& templateName = node["template"];
            if (!templateName.is_string()) {
                Fail(placeholderPath, "\"template\" expects a template path, not " + Shown(templateName));
            }
            std::string templatePath =
                SceneFileReader::CheckedRelativePath(templateName.get<std::string>(), _file, placeholderPath);
            // The node gets its own copy, so the name, settings and overrides applied below do not
            // alter the library's object, which other nodes may use too.
            object = SceneObject::Copy(_templates.Get(templatePath));
        }
        if (node.contains("name")) {
            const Json& name = node["name"];
            if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                Fail(placeholderPath, "\"name\" expects a non-empty string, not " + Shown(name));
            }
            // On a template copy the name only replaces the template's own. The transform kind was
            // fixed by the template, which is why a "rect" key cannot change it here.
            if (object != nullptr) {
                object->SetName(name.get<std::string>());
            } else {
                // Below a rectangle a new node is a rectangle too, even without a "rect" key.
                // Elsewhere the key itself asks for one.
                bool isRect = parentIsRect || node.contains("rect");
                object = std::make_unique<SceneObject>(name.get<std::string>(),
                                                       isRect ? TransformKind::Rect : TransformKind::Plain);
            }
        } else if (object == nullptr) {
            Fail(placeholderPath, "a node needs a \"name\" (or a \"template\" to take it from)");
        }
        // Built from the object's final name, because a node without a "name" key takes its name
        // from the template.
        path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();

        ApplyObjectSettings(node, *object, path);
        if (node.contains("components")) {
            AddComponents(node["components"], *object, path, pointer + "/components");
        }
        if (node.contains("overrides")) {
            if (!node.contains("template")) {
                Fail(path, "\"overrides\" only applies to a node made from a \"template\"");
            }
            AddOverrides(node["overrides"], *object, path, pointer + "/overrides");
        }
        if (node.contains("children")) {
            const Json& children = node["children"];
            if (!children.is_array()) {
                Fail(path, "\"children\" expects an array of nodes");
            }
            // Asks the finished object instead of reusing parentIsRect, since a template may have
            // brought the other kind of transform.
            bool isRect = object->GetRectTransform() != nullptr;
            for (std::size_t i = 0; i < children.size(); ++i) {
                std::string placeholder = path + "/children[" + std::to_string(i) + "]";
                // The child's whole subtree is built before it is adopted, so while a node's
                // settings are applied it has no parent yet.
                object->AdoptChild(BuildNode(children[i], placeholder, path, isRect,
                                             pointer + "/children/" + std::to_string(i)));
                // The recursion left _pointer at the child or deeper; an error about this node
                // needs this node's place.
                _pointer = pointer;
            }
        }
        return object;
    }

    Vector2 ReadVector2(const Json& value, const std::string& path, const std::string& key) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(path, "\"" + key + "\" expects [x, y], not " + Shown(value));
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    Vector3 ReadVector3(const Json& value, const std::string& path, const std::string& key) const {
        if (!value.is_array() || value.size() != 3 ||
            !std::all_of(value.begin(), value.end(), [](const Json& entry) { return entry.is_number(); })) {
            Fail(path, "\"" + key + "\" expects [x, y, z], not " + Shown(value));
        }
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }

    // Applies the node's plain settings. An absent key changes nothing, so a template copy keeps
    // the template's value and a new object its default.
    void ApplyObjectSettings(const Json& node, SceneObject& object, const std::string& path) const {
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) {
                Fail(path, "\"active\" expects true or false, not " + Shown(node["active"]));
            }
            object.SetActive(node["active"].get<bool>());
        }
        if (node.contains("layer")) {
            // A number written as 3.0 is refused as well, because the JSON library stores it as
            // floating point.
            if (!node["layer"].is_number_integer()) {
                Fail(path, "\"layer\" expects a whole number, not " + Shown(node["layer"]));
            }
            object.SetLayer(node["layer"].get<int>());
        }
        Transform& transform = object.GetTransform();
        if (node.contains("rect")) {
            RectTransform* rect = object.GetRectTransform();
            if (rect == nullptr) {
                Fail(path, "\"rect\" needs a rectangle transform, but the template's root has a plain one");
            }
            ApplyRect(node["rect"], *rect, path);
        }
        // Comes after "rect" and so wins over it: on a rectangle, SetLocalPosition replaces
        // AnchoredPosition and the depth. As the node has no parent yet, the parent rectangle
        // counts as zero and x and y become AnchoredPosition directly.
        if (node.contains("position")) {
            transform.SetLocalPosition(ReadVector3(node["position"], path, "position"));
        }
        if (node.contains("rotation")) {
            transform.SetLocalEulerAngles(ReadVector3(node["rotation"], path, "rotation"));
        }
        if (node.contains("scale")) {
            const Json& scale = node["scale"];
            // A single number scales all three axes alike: 2 means [2, 2, 2].
            transform.SetLocalScale(scale.is_number() ? Vector3{scale.get<float>()}
                                                      : ReadVector3(scale, path, "scale"));
        }
    }

    void ApplyRect(const Json& rect, RectTransform& transform, const std::string& path) const {
        // "fill" sets the anchors, SizeDelta and AnchoredPosition but leaves the pivot and depth
        // alone, so a template copy keeps those two.
        if (rect.is_string() && rect.get_ref<const std::string&>() == "fill") {
            transform.SetFillParent();
            return;
        }
        if (!rect.is_object()) {
            Fail(path, "\"rect\" expects an object or \"fill\", not " + Shown(rect));
        }
        // All keys are checked before the first one is applied. The order in the file does not
        // matter, because the steps below run in a fixed order.
        for (const auto& [key, value] : rect.items()) {
            if (!IsOneOf(key, RECT_KEYS)) {
                Fail(path, "unknown rect key '" + key + "'");
            }
        }
        auto read = [&](const char* key) { return ReadVector2(rect[key], path, std::string("rect.") + key); };
        // The shorthand goes first, so that "anchorMin" or "anchorMax" given beside it can still
        // replace one of the two.
        if (rect.contains("anchor")) {
            Vector2 anchor = read("anchor");
            transform.SetAnchorMin(anchor);
            transform.SetAnchorMax(anchor);
        }
        if (rect.contains("anchorMin")) {
            transform.SetAnchorMin(read("anchorMin"));
        }
        if (rect.contains("anchorMax")) {
            transform.SetAnchorMax(read("anchorMax"));
        }
        if (rect.contains("pivot")) {
            transform.SetPivot(read("pivot"));
        }
        if (rect.contains("size")) {
            transform.SetSizeDelta(read("size"));
        }
        if (rect.contains("position")) {
            transform.SetAnchoredPosition(read("position"));
        }
        if (rect.contains("depth")) {
            if (!rect["depth"].is_number()) {
                Fail(path, "\"rect.depth\" expects a number, not " + Shown(rect["depth"]));
            }
            // The depth can only be set through the local position. Writing x and y back as they
            // were read leaves AnchoredPosition as it was.
            Vector3 local = transform.LocalPosition();
            transform.SetLocalPosition({local.x, local.y, rect["depth"].get<float>()});
        }
        // The offsets come last because they are worked out from the pivot, size and position set
        // above, and a later size would undo them. With pivot 0.5, size 100 and position 0,
        // offsetMin 0 gives size 50 and position 25; offsetMax 40 then gives size 40 and position
        // 20, and the lower corner stays at 0.
        if (rect.contains("offsetMin")) {
            transform.SetOffsetMin(read("offsetMin"));
        }
        if (rect.contains("offsetMax")) {
            transform.SetOffsetMax(read("offsetMax"));
        }
    }

    // Returns the entry's type as a reference into the parsed document, so it is valid only as
    // long as the document is. The list name serves just the error message.
    const std::string& EntryType(const Json& entry, const std::string& path, const char* listName) const {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fail(path, std::string("every entry of \"") + listName + "\" needs a \"type\" string, not " +
                           Shown(entry));
        }
        return entry["type"].get_ref<const std::string&>();
    }

    void AddComponents(const Json& components, SceneObject& object, const std::string& path,
                       const std::string& listPointer) {
        if (!components.is_array()) {
            Fail(path, "\"components\" expects an array");
        }
        const ComponentRegistry& registry = _templates.Registry();
        for (std::size_t i = 0; i < components.size(); ++i) {
            const Json& entry = components[i];
            const std::string entryPointer = listPointer + "/" + std::to_string(i);
            const std::string& type = EntryType(entry, path, "components");
            // These belong to the object from its creation and are set through the node's own
            // keys, so an entry for them is refused even if the registry should know the name.
            if (type == "Transform" || type == "RectTransform") {
                Fail(path,
                     type + " is not a component entry; use the node's position, rotation, scale and rect");
            }
            if (!registry.Contains(type)) {
                Fail(path, "unknown component type '" + type + "'");
            }
            // The component is created at once, so it exists before any properties are applied,
            // while its properties wait in the queue. The entry pointer, such as
            // "/root/components/0", lets a later error point at this entry and not just at the
            // node.
            _pending.push_back(Pending{&registry.Create(type, object), &entry, path, type, entryPointer});
        }
    }

    void AddOverrides(const Json& overrides, SceneObject& object, const std::string& path,
                      const std::string& listPointer) {
        if (!overrides.is_array()) {
            Fail(path, "\"overrides\" expects an array");
        }
        const ComponentRegistry& registry = _templates.Registry();
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            const Json& entry = overrides[i];
            const std::string entryPointer = listPointer + "/" + std::to_string(i);
            const std::string& type = EntryType(entry, path, "overrides");
            if (!registry.Contains(type)) {
                Fail(path, "unknown component type '" + type + "'");
            }
            // Nothing is created here: the component must already be on the node's object. Its
            // entry goes into the same queue, and properties it does not mention are not touched
            // by this step.
            Component* component = registry.FindOn(type, object);
            if (component == nullptr) {
                Fail(path, "\"overrides\": the template's root has no " + type);
            }
            _pending.push_back(Pending{component, &entry, path, type, entryPointer});
        }
    }

    TemplateLibrary& _templates;
    std::string _file;
    JsonPlaces _places;
    std::string _pointer;  // of the value being read, for the place of an error
    std::vector<SceneObject*> _roots;
    std::vector<Pending> _pending;
};

}  // namespace

SceneFileReader::SceneFileReader(TemplateLibrary& templates) : _templates(templates) {}

std::string SceneFileReader::CheckedRelativePath(std::string_view path, const std::string& referrer,
                                                 const std::string& nodePath) {
    std::filesystem::path relative(path);
    // Compares whole path parts, so a name like "a..b" passes while "a/../b" is refused, even
    // though it would lead back to the same folder.
    bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || climbs) {
        throw SceneFileError(referrer, nodePath,
                             "'" + std::string(path) + "' must be a path inside the content folder");
    }
    // Brings different spellings to one form: "ui/./panel.json" becomes "ui/panel.json". Callers
    // use the result to ask for a template, to open the file and to name it in errors.
    return relative.lexically_normal().generic_string();
}

SceneFileReader::SceneFile SceneFileReader::ReadScene(std::string_view path) const {
    // No other file refers to this path, so an error about it names the path itself as the file.
    std::string file = CheckedRelativePath(path, std::string(path), "");
    return ParseScene(ReadText(_templates.ContentDir() / file, file), file);
}

SceneFileReader::SceneFile SceneFileReader::ParseScene(const std::string& text,
                                                       const std::string& displayName) const {
    // Must outlive the builder's work, because the queued entries point into it.
    Json document = ParseJson(text, displayName);
    FileBuilder builder(_templates, displayName, text);
    SceneFile scene;
    builder.Locating([&] {
        if (!document.is_object()) {
            builder.Fail("", "a scene file must hold an object");
        }
        // Only these three keys are accepted. A file with neither "root" nor "roots" is still
        // valid and yields a scene without roots.
        for (const auto& [key, value] : document.items()) {
            if (key != "name" && key != "root" && key != "roots") {
                builder.Fail("", "unknown scene key '" + key + "'");
            }
        }
        if (document.contains("name")) {
            if (!document["name"].is_string()) {
                builder.Fail("", "\"name\" expects a string");
            }
            scene.name = document["name"].get<std::string>();
        }
        if (document.contains("root") && document.contains("roots")) {
            builder.Fail("", "give either \"root\" or \"roots\", not both");
        }
        if (document.contains("root")) {
            scene.roots.push_back(builder.BuildRoot(document["root"], "root", "/root"));
        } else if (document.contains("roots")) {
            const Json& roots = document["roots"];
            if (!roots.is_array()) {
                builder.Fail("", "\"roots\" expects an array of nodes");
            }
            for (std::size_t i = 0; i < roots.size(); ++i) {
                // The second entry is called "roots[1]" until its name is read, and its errors are
                // placed from "/roots/1".
                scene.roots.push_back(builder.BuildRoot(roots[i], "roots[" + std::to_string(i) + "]",
                                                        "/roots/" + std::to_string(i)));
            }
        }
        // Must follow the last root, so that a component in the first tree can refer to a node in
        // the last one.
        builder.ResolveComponents();
    });
    return scene;
}

std::unique_ptr<SceneObject> SceneFileReader::ReadTemplate(std::string_view path) const {
    std::string file = CheckedRelativePath(path, std::string(path), "");
    return ParseTemplate(ReadText(_templates.ContentDir() / file, file), file);
}

std::unique_ptr<SceneObject> SceneFileReader::ParseTemplate(const std::string& text,
                                                            const std::string& displayName) const {
    Json document = ParseJson(text, displayName);
    FileBuilder builder(_templates, displayName, text);
    return builder.Locating([&] {
        // The object test comes first, and the size test refuses every key besides "root", a
        // "name" included: a template takes its name from its root node.
        if (!document.is_object() || !document.contains("root") || document.size() != 1) {
            builder.Fail("", "a template file holds exactly {\"root\": node}");
        }
        std::unique_ptr<SceneObject> root = builder.BuildRoot(document["root"], "root", "/root");
        // Runs while the local root still owns the tree, since the queue points at its components.
        // If a property fails, the half-filled tree is destroyed and the caller gets only the
        // error.
        builder.ResolveComponents();
        return root;
    });
}

}  // namespace Platform
