/*
 * Walks JSON text once, front to back, and records the line and column where values start under
 * their JSON pointers, along with object keys that repeat. The constructor runs a local Scanner
 * that writes straight into the locator's map and list, so later lookups need neither the text nor
 * the scanner. The recursion hands each child its pointer and passes a false result back up; the
 * first false ends the whole scan, and the places recorded before it stay available.
 */
#include "platform/json/json_locator.h"

#include <unordered_set>

namespace Platform {

// Each reader is entered on the first character of its construct and, when it returns true, leaves
// _pos just past the last one. Callers rely on this to find the separator next.
class JsonLocator::Scanner {
public:
    Scanner(std::string_view text, JsonLocator& owner) : _text(text), _owner(owner) {}

    void Run() {
        SkipWhitespace();
        Value("", 0);
    }

private:
    // Deeper documents are left unlocated instead of overflowing the stack.
    static constexpr int MAX_DEPTH = 256;

    bool AtEnd() const { return _pos >= _text.size(); }
    // The '\0' at the end matches none of the expected characters, so comparisons simply fail
    // there without a separate end check.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }

    void Advance() {
        // Does no bounds check, so the caller must know that a character is left.
        const char c = _text[_pos++];
        if (c == '\n') {
            ++_line;
            _column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++_column;  // UTF-8 continuation bytes do not start a new character
        }
    }

    void SkipWhitespace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            Advance();
        }
    }

    TextLocation Here() const { return TextLocation{_line, _column}; }

    bool Value(const std::string& pointer, int depth) {
        if (AtEnd() || depth > MAX_DEPTH) {
            return false;
        }
        // Recorded before descending, so a parent is located even if the scan stops inside it.
        // emplace keeps an existing entry: for a repeated key the pointer leads to the first
        // occurrence.
        _owner._locations.emplace(pointer, Here());
        switch (Peek()) {
            case '{':
                return Object(pointer, depth);
            case '[':
                return Array(pointer, depth);
            case '"': {
                std::string ignored;
                return String(ignored);
            }
            default:
                // Numbers and literals run up to a delimiter, which is left for the enclosing
                // object or array to read.
                while (!AtEnd() && Peek() != ',' && Peek() != '}' && Peek() != ']' && Peek() != ' ' &&
                       Peek() != '\n' && Peek() != '\r' && Peek() != '\t') {
                    Advance();
                }
                return true;
        }
    }

    bool Object(const std::string& pointer, int depth) {
        Advance();  // '{'
        std::unordered_set<std::string> seen;
        SkipWhitespace();
        if (Peek() == '}') {
            Advance();
            return true;
        }
        while (!AtEnd()) {
            SkipWhitespace();
            // Taken before String moves past the key, so a duplicate is reported at its opening
            // quote.
            const TextLocation keyLocation = Here();
            std::string key;
            if (Peek() != '"' || !String(key)) {
                return false;
            }
            const std::string member = pointer + "/" + PointerToken(key);
            // The set belongs to this one object, so equal keys in different objects do not clash.
            // A key written three times adds two entries.
            if (!seen.insert(key).second) {
                _owner._duplicateKeys.push_back(DuplicateKey{member, keyLocation});
            }
            SkipWhitespace();
            if (Peek() != ':') {
                return false;
            }
            Advance();
            SkipWhitespace();
            if (!Value(member, depth + 1)) {
                return false;
            }
            SkipWhitespace();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            if (Peek() == '}') {
                Advance();
                return true;
            }
            return false;
        }
        return false;
    }

    bool Array(const std::string& pointer, int depth) {
        Advance();  // '['
        SkipWhitespace();
        if (Peek() == ']') {
            Advance();
            return true;
        }
        std::size_t index = 0;
        while (!AtEnd()) {
            SkipWhitespace();
            if (!Value(pointer + "/" + std::to_string(index), depth + 1)) {
                return false;
            }
            ++index;
            SkipWhitespace();
            if (Peek() == ',') {
                Advance();
                continue;
            }
            if (Peek() == ']') {
                Advance();
                return true;
            }
            return false;
        }
        return false;
    }

    // Reads a string literal; escapes other than \" and \\ are kept as written, which is enough to tell
    // keys apart and to build pointers for the plain keys that content uses.
    bool String(std::string& out) {
        Advance();  // opening quote
        while (!AtEnd()) {
            const char c = Peek();
            if (c == '"') {
                Advance();
                return true;
            }
            if (c == '\\') {
                Advance();
                if (AtEnd()) {
                    return false;
                }
                const char escaped = Peek();
                if (escaped == '"' || escaped == '\\' || escaped == '/') {
                    out.push_back(escaped);
                } else {
                    out.push_back('\\');
                    out.push_back(escaped);
                }
                Advance();
                continue;
            }
            out.push_back(c);
            Advance();
        }
        return false;
    }

    std::string_view _text;
    JsonLocator& _owner;
    std::size_t _pos = 0;
    int _line = 1;
    int _column = 1;
};

JsonLocator::JsonLocator(std::string_view text) {
    Scanner scanner(text, *this);
    scanner.Run();
}

std::optional<TextLocation> JsonLocator::Find(std::string_view pointer) const {
    auto found = _locations.find(std::string(pointer));
    if (found == _locations.end()) {
        return std::nullopt;
    }
    return found->second;
}

TextLocation JsonLocator::Nearest(std::string_view pointer) const {
    while (true) {
        if (auto found = Find(pointer)) {
            return *found;
        }
        const std::size_t slash = pointer.rfind('/');
        if (slash == std::string_view::npos) {
            return TextLocation{1, 1};
        }
        pointer = pointer.substr(0, slash);
    }
}

TextLocation JsonLocator::LocationOfOffset(std::string_view text, std::size_t offset) {
    TextLocation location{1, 1};
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++location.line;
            location.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++location.column;
        }
    }
    return location;
}

std::string JsonLocator::PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    // Escaping in one pass keeps the '~' of an inserted "~1" from being escaped again: "a/b~"
    // becomes "a~1b~0".
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token.push_back(c);
        }
    }
    return token;
}

}  // namespace Platform
