/*
 * Runs the prefs actions and turns each outcome into an exit code. The overload taking a data
 * folder picks the store, an in-memory snapshot for the reading actions or the opened database for
 * the rest, and passes it to the overload that checks the words and calls List, Get or DeleteAll.
 * Those helpers know only the store interface and the streams. Failures to find the folder or open
 * the store arrive as exceptions and are reported in the outer overload.
 */
#include "app/prefs_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <ostream>
#include <string_view>

#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "platform/storage/preference_rows.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/store_error.h"

namespace {

constexpr std::string_view USAGE =
    "usage: pantrylab prefs [--data-dir D] list\n"
    "       pantrylab prefs [--data-dir D] get KEY\n"
    "       pantrylab prefs [--data-dir D] delete-all [--yes]\n";

// Doubling the backslash keeps the output unambiguous: a real tab becomes \t, while a stored
// backslash followed by t becomes \\t.
std::string Escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative, count as below 0x20 and be escaped. With it, bytes from 0x80 up pass
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    // Four characters and the terminator: byte 0x1b gives \x1b.
                    char code[5] = {};
                    std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
                    escaped += code;
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

int UsageError(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << USAGE;
    return 2;
}

// Trims both ends and lowers the case, so " Yes " counts as yes; an empty or blank answer does
// not.
bool IsYes(std::string answer) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    answer.erase(answer.begin(), std::find_if(answer.begin(), answer.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // trailing blanks go. On an empty string it equals begin() and nothing is erased.
    answer.erase(std::find_if(answer.rbegin(), answer.rend(), notSpace).base(), answer.end());
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return answer == "y" || answer == "yes";
}

int List(const Platform::IPreferenceStore& store, std::ostream& out) {
    for (const Platform::PreferenceEntry& entry : store.Entries()) {
        out << Escaped(entry.key) << '\t' << Platform::ToString(entry.type) << '\t' << Escaped(entry.value)
            << '\n';
    }
    return 0;
}

// Searches the entries instead of calling a typed getter, because the entry's type is not known
// from the key. The value is written without escaping, so unlike a line of List it can span
// several lines.
int Get(const Platform::IPreferenceStore& store, const std::string& key, std::ostream& out,
        std::ostream& err) {
    for (const Platform::PreferenceEntry& entry : store.Entries()) {
        if (entry.key == key) {
            out << entry.value << '\n';
            return 0;
        }
    }
    err << "prefs: no entry \"" << key << "\"\n";
    return 1;
}

int DeleteAll(Platform::IPreferenceStore& store, bool confirmed, std::istream& in, std::ostream& out,
              std::ostream& err) {
    if (!confirmed) {
        out << "Delete all saved progress? [y/N] " << std::flush;
        std::string answer;
        // At the end of the input the answer stays empty, which declines the deletion.
        std::getline(in, answer);
        if (!IsYes(answer)) {
            out << "Nothing deleted.\n";
            return 1;
        }
    }
    // Counted first, since the store has no entries left to count after DeleteAll.
    const std::size_t count = store.Entries().size();
    store.DeleteAll();
    if (!store.Flush()) {
        err << "prefs: the entries were deleted but could not be saved; the log says why\n";
        return 1;
    }
    out << "Deleted " << count << (count == 1 ? " entry.\n" : " entries.\n");
    return 0;
}

}  // namespace

int RunPrefsCommand(Platform::IPreferenceStore& store, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return UsageError(err, "say what to do");
    }
    const std::string& action = args[0];
    if (action == "--help" || action == "-h") {
        out << USAGE;
        return 0;
    }
    if (action == "list") {
        // `args` includes the action itself, so size 1 means no arguments. As it is not empty
        // here, any other size guarantees that args[1] exists.
        if (args.size() != 1) {
            return UsageError(err, "list takes no arguments, got \"" + args[1] + "\"");
        }
        return List(store, out);
    }
    if (action == "get") {
        if (args.size() != 2) {
            return UsageError(err, "get takes exactly one KEY");
        }
        return Get(store, args[1], out, err);
    }
    if (action == "delete-all") {
        bool confirmed = false;
        // Every word is checked before anything is deleted: "delete-all --yes foo" returns 2 and
        // leaves the store untouched.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--yes" || args[i] == "-y") {
                confirmed = true;
            } else {
                return UsageError(err, "delete-all takes only --yes, got \"" + args[i] + "\"");
            }
        }
        return DeleteAll(store, confirmed, in, out, err);
    }
    return UsageError(err, "unknown action \"" + action + "\"");
}

int RunPrefsCommand(const std::optional<std::filesystem::path>& dataDirectory,
                    const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    // Looks at the first word only to choose the store; the other overload validates the words, so
    // "list foo" still ends as a usage error once the snapshot has been read.
    const bool onlyReads = !args.empty() && (args[0] == "list" || args[0] == "get");
    try {
        if (onlyReads) {
            // Reading creates no folder, database or lock, so it works in a read-only folder and beside
            // a running game.
            Platform::MemoryPreferenceStore snapshot(Platform::ReadPreferenceFile(
                Platform::Paths::PreferenceFile(Platform::Paths::FindDataDirectory(dataDirectory))));
            return RunPrefsCommand(snapshot, args, in, out, err);
        }
        std::unique_ptr<Platform::SqlitePreferenceStore> store = Platform::SqlitePreferenceStore::Open(
            Platform::Paths::PreferenceFile(Platform::Paths::DataDirectory(dataDirectory)));
        return RunPrefsCommand(*store, args, in, out, err);
    } catch (const Platform::PathError& error) {
        err << "prefs: " << error.what() << "\n";
        return 1;
    } catch (const Platform::StoreError& error) {
        err << "prefs: " << error.what() << "\n";
        return 1;
    }
}
