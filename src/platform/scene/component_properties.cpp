/*
 * Reads typed values out of one component's JSON entry and turns bad input into errors that say
 * where it came from. The accessors fetch their value through Take, which records the key as read
 * before its type is checked, and problems end in Fail, which throws. UnreadKeys compares the
 * entry with that record, so its answer means something only after the setter has run. The entry
 * and the resolver are held by reference and must outlive this object.
 */
#include "platform/scene/component_properties.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/scene/scene_file_error.h"

namespace Platform {
namespace {

// Keeps error messages short: a dump of 60 bytes is shown whole, one of 61 is cut to its first 60
// and gets three dots.
std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t MAX_SHOWN = 60;
    return text.size() > MAX_SHOWN ? text.substr(0, MAX_SHOWN) + "..." : text;
}

// Gives 0 to 15, or -1 for any other character, which callers detect as a negative value. For 'c'
// the result is 2 + 10 = 12.
int HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(const std::string& text, Color& color) {
    if (text.empty() || text[0] != '#') {
        return false;
    }
    std::string_view digits = std::string_view(text).substr(1);
    bool shortForm = digits.size() == 3 || digits.size() == 4;
    bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm) {
        return false;
    }
    // Alpha starts at 1, so the forms without an alpha digit come out opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // One digit per channel in the short form, two in the long one: "#336699" has six digits and
    // so fills three channels.
    std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        if (shortForm) {
            int digit = HexDigit(digits[i]);
            if (digit < 0) {
                return false;
            }
            // Multiplying by 17 doubles the digit, as the short form requires: f gives 15 * 17 =
            // 255, and 8 gives 136, the same as "88".
            value = digit * 17;
        } else {
            int high = HexDigit(digits[i * 2]);
            int low = HexDigit(digits[i * 2 + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            value = high * 16 + low;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    // Written only after all digits have parsed, so a failed parse leaves the caller's colour
    // untouched.
    color = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The demangler returns a buffer from malloc, hence std::free as the deleter. If demangling fails,
// the raw type name is used, so an error message still has something to show.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

ComponentProperties::ComponentProperties(const nlohmann::json& properties, ISceneReferenceResolver& resolver,
                                         std::string file, std::string nodePath, std::string typeName)
    : _properties(properties),
      _resolver(resolver),
      _file(std::move(file)),
      _nodePath(std::move(nodePath)),
      _typeName(std::move(typeName)) {}

// A key whose value is null counts as present. An entry that is not an object has no keys.
bool ComponentProperties::Has(std::string_view key) const {
    return _properties.is_object() && _properties.contains(key);
}

// Returns a pointer into the entry, not a copy, or nullptr for a missing key. A key is recorded
// once however often it is read, and a missing key is not recorded.
const nlohmann::json* ComponentProperties::Take(std::string_view key) {
    if (!Has(key)) {
        return nullptr;
    }
    if (std::find(_read.begin(), _read.end(), key) == _read.end()) {
        _read.emplace_back(key);
    }
    return &_properties.find(key).value();
}

const nlohmann::json& ComponentProperties::TakeRequired(std::string_view key) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) {
        Fail(key, "is required");
    }
    return *value;
}

// The pieces join into text such as "component Image, property 'color' is required", so a problem
// should read on from the property name.
void ComponentProperties::Fail(std::string_view key, std::string_view problem) const {
    throw SceneFileError(
        _file, _nodePath,
        "component " + _typeName + ", property '" + std::string(key) + "' " + std::string(problem));
}

float ComponentProperties::GetFloat(std::string_view key) {
    const nlohmann::json& value = TakeRequired(key);
    if (!value.is_number()) {
        Fail(key, "expects a number, not " + Describe(value));
    }
    return value.get<float>();
}

int ComponentProperties::GetInt(std::string_view key) {
    const nlohmann::json& value = TakeRequired(key);
    // The test is on the JSON number type, not the value: 3 passes, while 3.0 is stored as
    // floating point and is refused.
    if (!value.is_number_integer()) {
        Fail(key, "expects a whole number, not " + Describe(value));
    }
    return value.get<int>();
}

bool ComponentProperties::GetBool(std::string_view key) {
    const nlohmann::json& value = TakeRequired(key);
    if (!value.is_boolean()) {
        Fail(key, "expects true or false, not " + Describe(value));
    }
    return value.get<bool>();
}

std::string ComponentProperties::GetString(std::string_view key) {
    const nlohmann::json& value = TakeRequired(key);
    if (!value.is_string()) {
        Fail(key, "expects a string, not " + Describe(value));
    }
    return value.get<std::string>();
}

// The fallback covers only a missing key. A present value of the wrong type, null included, still
// goes to the required reader and throws. The other fallback overloads follow the same rule.
float ComponentProperties::GetFloat(std::string_view key, float fallback) {
    return Has(key) ? GetFloat(key) : fallback;
}

int ComponentProperties::GetInt(std::string_view key, int fallback) {
    return Has(key) ? GetInt(key) : fallback;
}

bool ComponentProperties::GetBool(std::string_view key, bool fallback) {
    return Has(key) ? GetBool(key) : fallback;
}

std::string ComponentProperties::GetString(std::string_view key, std::string_view fallback) {
    return Has(key) ? GetString(key) : std::string(fallback);
}

Vector2 ComponentProperties::GetVector2(std::string_view key, const Vector2& fallback) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) {
        return fallback;
    }
    // The size is checked before the elements, because indexing a const array past its end is
    // undefined.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        Fail(key, "expects [x, y], not " + Describe(*value));
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

Vector3 ComponentProperties::GetVector3(std::string_view key, const Vector3& fallback) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_array() || value->size() != 3 ||
        !std::all_of(value->begin(), value->end(),
                     [](const nlohmann::json& entry) { return entry.is_number(); })) {
        Fail(key, "expects [x, y, z], not " + Describe(*value));
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

Color ComponentProperties::GetColor(std::string_view key, const Color& fallback) {
    const nlohmann::json* value = Take(key);
    if (value == nullptr) {
        return fallback;
    }
    if (const std::optional<Color> color = ParseColor(*value)) {
        return *color;
    }
    Fail(key, "expects a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1), not " +
                  Describe(*value));
}

// Returns nothing instead of throwing, so the caller can word the error. An array needs three or
// four numbers from 0 to 1: [1, 0.5, 0] gives an opaque colour, while [255, 128, 0] is refused.
std::optional<Color> ComponentProperties::ParseColor(const nlohmann::json& value) {
    Color color;
    if (value.is_string() && ParseHexColor(value.get<std::string>(), color)) {
        return color;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
        std::all_of(value.begin(), value.end(), [](const nlohmann::json& entry) {
            return entry.is_number() && entry.get<float>() >= 0.0f && entry.get<float>() <= 1.0f;
        })) {
        return Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                     value.size() == 4 ? value[3].get<float>() : 1.0f};
    }
    return std::nullopt;
}

// Marks the key as read without looking at the value, so checking its shape is up to the caller.
const nlohmann::json* ComponentProperties::GetJson(std::string_view key) {
    return Take(key);
}

SceneObject& ComponentProperties::ResolvePath(std::string_view key, const nlohmann::json& value) {
    if (!value.is_string()) {
        Fail(key, "expects a node path or a template path, not " + Describe(value));
    }
    const std::string& path = value.get_ref<const std::string&>();
    // The ending alone decides where to look: a path with ".json" goes to the templates, and
    // anything else is searched for among the nodes of the file being read.
    if (path.ends_with(".json")) {
        return _resolver.GetTemplate(path);
    }
    SceneObject* node = _resolver.FindNode(path);
    if (node == nullptr) {
        Fail(key, "is a broken reference: no node at '" + path + "'");
    }
    return *node;
}

void ComponentProperties::FailMissingComponent(std::string_view key, const SceneObject& node,
                                               const std::type_info& type) const {
    Fail(key, "points at '" + node.Path() + "', which has no " + ReadableTypeName(type));
}

std::vector<std::string> ComponentProperties::UnreadKeys() const {
    std::vector<std::string> unread;
    if (!_properties.is_object()) {
        return unread;
    }
    for (const auto& [key, value] : _properties.items()) {
        // "type" is skipped because no setter is expected to read it. With the keys "type",
        // "color" and "colour", and only "color" read, the result is "colour".
        if (key != "type" && std::find(_read.begin(), _read.end(), key) == _read.end()) {
            unread.push_back(key);
        }
    }
    return unread;
}

}  // namespace Platform
