#include "platform/json/json_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {
namespace {

JsonFileError TooLarge(const std::string& displayName) {
    return JsonFileError(displayName, std::nullopt,
                         "larger than the " + std::to_string(JsonFile::MAX_BYTES / (1024 * 1024)) +
                             " MiB a content file may hold",
                         false);
}

std::string Compose(const std::string& file, const std::optional<TextLocation>& location,
                    const std::string& problem) {
    return location ? JsonFile::Where(file, *location) + problem : file + ": " + problem;
}

// What the library says, without its "[json.exception...] " prefix and its own (less precise) position.
std::string LibraryText(std::string what) {
    if (what.starts_with("[json.exception.")) {
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) {
            what.erase(0, close + 2);
        }
    }
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) {
            what.erase(0, colon + 2);
        }
    }
    return what;
}

// Where the first array or object deeper than JsonFile::MAX_DEPTH opens; only asked once parsing has
// stopped there, so a document within the limits is never scanned twice.
std::size_t OffsetOfTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonFile::MAX_DEPTH) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// Builds the document from the parser's events. Unlike the library's own builder it appends object
// members of an ordered document without searching them (a repeated key is found through an index
// once an object grows), refuses deep nesting before it is built, and keeps the place of a failure.
template <class Json>
class DocumentBuilder {
public:
    static constexpr bool ORDERED = std::is_same_v<Json, nlohmann::ordered_json>;

    explicit DocumentBuilder(ParsedJson<Json>& document) : _document(document) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(typename Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(typename Json::number_float_t value, const typename Json::string_t&) {
        return Put(Json(value));
    }
    bool string(typename Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(typename Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(typename Json::string_t& name) {
        _key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) {
        const bool syntax = error.id >= 100 && error.id < 200;
        // A syntax error stops at its character; a number out of range is named from its start.
        const std::size_t back = syntax ? 1 : lastToken.size();
        _failure = Failure{position >= back ? position - back : 0, LibraryText(error.what()), syntax};
        return false;
    }

    struct Failure {
        std::size_t offset = 0;
        std::string problem;
        bool syntax = false;
    };
    const std::optional<Failure>& Failed() const { return _failure; }
    bool TooDeep() const { return _tooDeep; }

private:
    // The members of an ordered object while it is read. The library's own member list copies every
    // member, subtree and all, whenever it grows (its key is const, so a move might throw); this list
    // moves them, and hands them over once, when the object ends.
    using Members = std::vector<std::pair<typename Json::string_t, Json>>;

    struct OpenContainer {
        Json* value = nullptr;
        Members members;
        std::unordered_multimap<std::size_t, std::size_t> memberIndex;  // key hash -> member, past a few
    };
    static constexpr std::size_t SCAN_MEMBERS = 16;

    // A member that `_key` names already, found without copying keys.
    static std::optional<std::size_t> Existing(OpenContainer& object, const typename Json::string_t& key) {
        Members& members = object.members;
        if (members.size() <= SCAN_MEMBERS) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) {
                    return i;
                }
            }
            return std::nullopt;
        }
        const std::hash<typename Json::string_t> hash;
        if (object.memberIndex.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                object.memberIndex.emplace(hash(members[i].first), i);
            }
        }
        const std::size_t keyHash = hash(key);
        auto [first, last] = object.memberIndex.equal_range(keyHash);
        for (auto it = first; it != last; ++it) {
            if (members[it->second].first == key) {
                return it->second;
            }
        }
        object.memberIndex.emplace(keyHash, members.size());  // the member about to be added
        return std::nullopt;
    }

    Json* Slot() {
        if (_open.empty()) {
            return &_document.root;
        }
        OpenContainer& parent = _open.back();
        if (parent.value->is_array()) {
            auto& array = parent.value->template get_ref<typename Json::array_t&>();
            array.emplace_back();
            return &array.back();
        }
        if constexpr (ORDERED) {
            if (const std::optional<std::size_t> existing = Existing(parent, _key)) {
                _document.hasDuplicateKeys = true;
                return &parent.members[*existing].second;
            }
            parent.members.emplace_back(std::move(_key), nullptr);
            return &parent.members.back().second;
        } else {
            auto& object = parent.value->template get_ref<typename Json::object_t&>();
            auto [member, inserted] = object.emplace(std::move(_key), nullptr);
            _document.hasDuplicateKeys = _document.hasDuplicateKeys || !inserted;
            return &member->second;
        }
    }

    bool Put(Json value) {
        *Slot() = std::move(value);
        return true;
    }

    bool Open(Json container) {
        if (_open.size() >= JsonFile::MAX_DEPTH) {
            _tooDeep = true;
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(container);
        _open.push_back(OpenContainer{slot, {}, {}});
        return true;
    }

    bool Close() {
        OpenContainer& closing = _open.back();
        if constexpr (ORDERED) {
            if (closing.value->is_object()) {
                auto& object = closing.value->template get_ref<typename Json::object_t&>();
                object.reserve(closing.members.size());
                for (auto& [name, value] : closing.members) {
                    object.emplace_back(std::move(name), std::move(value));
                }
            }
        }
        _open.pop_back();
        return true;
    }

    ParsedJson<Json>& _document;
    std::vector<OpenContainer> _open;
    typename Json::string_t _key;
    std::optional<Failure> _failure;
    bool _tooDeep = false;
};

}  // namespace

JsonFileError::JsonFileError(std::string file, std::optional<TextLocation> location, std::string problem,
                             bool syntax)
    : std::runtime_error(Compose(file, location, problem)),
      _file(std::move(file)),
      _location(location),
      _problem(std::move(problem)),
      _syntax(syntax) {}

std::string JsonFile::Where(std::string_view file, TextLocation location) {
    return std::string(file) + ":" + std::to_string(location.line) + ":" + std::to_string(location.column) +
           ": ";
}

std::string JsonFile::ReadText(const std::filesystem::path& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int error = errno;
        throw JsonFileError(
            displayName, std::nullopt,
            std::string("cannot open (") + (error != 0 ? std::strerror(error) : "unreadable") + ")", false);
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MAX_BYTES) {
        throw TooLarge(displayName);
    }
    std::string text;
    text.reserve(error ? 0 : static_cast<std::size_t>(size));
    char buffer[65536];
    // Read to the end rather than trust the size: the file may be a pipe or may grow meanwhile.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_BYTES) {
            throw TooLarge(displayName);
        }
    }
    return text;
}

template <class Json>
ParsedJson<Json> JsonFile::Parse(std::string_view text, const std::string& displayName) {
    if (text.size() > MAX_BYTES) {
        throw TooLarge(displayName);
    }
    ParsedJson<Json> document;
    DocumentBuilder<Json> builder(document);
    if (Json::sax_parse(text, &builder)) {
        return document;
    }
    document = {};  // freed here, before the error travels
    if (builder.TooDeep()) {
        throw JsonFileError(displayName, JsonLocator::LocationOfOffset(text, OffsetOfTooDeep(text)),
                            "nested deeper than " + std::to_string(MAX_DEPTH) + " levels", false);
    }
    const auto& failure = builder.Failed();
    const std::size_t offset = failure ? failure->offset : text.size();
    throw JsonFileError(displayName, JsonLocator::LocationOfOffset(text, offset),
                        failure ? failure->problem : "not JSON", !failure || failure->syntax);
}

template ParsedJson<nlohmann::json> JsonFile::Parse<nlohmann::json>(std::string_view, const std::string&);
template ParsedJson<nlohmann::ordered_json> JsonFile::Parse<nlohmann::ordered_json>(std::string_view,
                                                                                    const std::string&);

}  // namespace Platform
