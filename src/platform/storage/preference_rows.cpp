/*
 * Turns rows of the prefs table into typed values in a PreferenceTable, either as loaded entries
 * or, when salvaging a damaged file, as changes still to be written. Both paths decode rows
 * through ReadPreferenceValue, which relies on each SELECT giving key, type and value in that
 * order. ReadPreferenceFile checks a file in stages (size, open, quick_check, layout, rows) and
 * throws at the first stage that fails, so its caller gets a whole table or none.
 */
#include "platform/storage/preference_rows.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <system_error>

#include "platform/core/bit_cast.h"
#include "platform/core/log.h"
#include "platform/storage/store_error.h"

namespace Platform {
namespace {

constexpr const char* SELECT_FORWARD_SQL = "SELECT key, type, value FROM prefs ORDER BY key";
constexpr const char* SELECT_BACKWARD_SQL = "SELECT key, type, value FROM prefs ORDER BY key DESC";

// Adds the rows `select` reads before it fails to `table`, as changes to be written; quietly, since
// the caller reports the damage in one line.
void CopyReadableRows(sqlite3* database, const char* sql, PreferenceTable& table) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;
    }
    SqliteStatement select(raw);
    // The loop ends the same way at the last row and at a damaged page; what was copied before
    // stays in the table.
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        std::string reason;
        std::optional<PreferenceValue> value = ReadPreferenceValue(select.get(), reason);
        if (value) {
            // Set, unlike Load, records a change, and records nothing for a value already held, so
            // a row met by both passes counts once.
            table.Set(ColumnText(select.get(), 0), std::move(*value));
        }
    }
}

// Builds the URI that OpenForReading needs to pass its parameters; a '#' (0x23) in the path
// becomes "%23".
std::string Uri(const std::filesystem::path& file, const char* parameters) {
    // The path's own characters that a URI gives a meaning to are escaped.
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += HEX[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

}  // namespace

std::string ColumnText(sqlite3_stmt* row, int column) {
    // The text is fetched before its size because fetching may convert the column, and the size
    // must be that of the converted text. SQL NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const int size = sqlite3_column_bytes(row, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::optional<PreferenceValue> ReadPreferenceValue(sqlite3_stmt* row, std::string& reason) {
    const std::string type = ColumnText(row, 1);
    // The storage class is read before the value is fetched, since a conversion would leave it
    // undefined.
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int" || type == "float") {
        if (storage != SQLITE_INTEGER) {
            reason = "its " + type + " value is not stored as an integer";
            return std::nullopt;
        }
        // Read at 64 bits so that 2147483648 in an int row is rejected below instead of wrapping
        // to a negative number.
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (type == "int") {
            if (number < INT_MIN || number > INT_MAX) {
                reason = "its int value " + std::to_string(number) + " is out of range";
                return std::nullopt;
            }
            return PreferenceValue(static_cast<int>(number));
        }
        // A float is stored as its unsigned bit pattern: 1.0 is 1065353216 and negative zero is
        // 2147483648, so the upper limit is that of 32 unsigned bits and a negative number fits no
        // float.
        if (number < 0 || number > static_cast<sqlite3_int64>(UINT32_MAX)) {
            reason = "its float value " + std::to_string(number) + " is not a 32-bit pattern";
            return std::nullopt;
        }
        return PreferenceValue(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) {
            reason = "its string value is not stored as text";
            return std::nullopt;
        }
        return PreferenceValue(ColumnText(row, 2));
    }
    reason = "unknown type \"" + type + "\"";
    return std::nullopt;
}

int LoadPreferenceRows(sqlite3_stmt* select, const std::filesystem::path& file, PreferenceTable& table) {
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        std::string reason;
        std::optional<PreferenceValue> value = ReadPreferenceValue(select, reason);
        if (value) {
            // Load records no change, so a freshly read table has nothing to save. A skipped row
            // is not deleted from the database.
            table.Load(std::move(key), std::move(*value));
        } else {
            Log::Warning("PreferenceStore: ignoring the entry \"" + key + "\" in " + file.string() + ": " +
                         reason + "; it reads as its default");
        }
    }
    return code;
}

std::size_t RecoverPreferenceRows(const std::filesystem::path& file, PreferenceTable& table) {
    std::string problem;
    SqliteDatabase database = OpenForReading(file, problem);
    if (!database) {
        return 0;
    }
    // With keys a to f and c and d on an unreadable page, the forward pass keeps a and b, the
    // backward pass adds f and e, and the result is 4. In a readable table the second pass adds
    // nothing.
    CopyReadableRows(database.get(), SELECT_FORWARD_SQL, table);
    CopyReadableRows(database.get(), SELECT_BACKWARD_SQL, table);
    // The change count equals the number of kept entries only because the table came in empty.
    return table.ChangeCount();
}

SqliteDatabase OpenForReading(const std::filesystem::path& file, std::string& problem) {
    // Without a write-ahead log beside it the file holds everything, and an immutable open needs
    // neither locks nor a shared-memory file; with one, the log must be read too.
    std::filesystem::path log = file;
    // Appends to the file name itself; the / operator would make a path inside it.
    log += "-wal";
    std::error_code error;
    const std::uintmax_t logSize = std::filesystem::file_size(log, error);
    // A missing log sets the error and counts as no log, as does an empty one.
    const bool hasLog = !error && logSize > 0;
    const std::string uri = Uri(file, hasLog ? "mode=ro" : "immutable=1");
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Owned before the code is checked, because SQLite usually hands out a connection even when
    // opening fails, and that one must be closed too.
    SqliteDatabase database(raw);
    if (code != SQLITE_OK) {
        // The message belongs to the connection, so it is copied into the string before the return
        // closes it. Without a connection, only the code can be described.
        problem = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return nullptr;
    }
    sqlite3_extended_result_codes(database.get(), 1);
    return database;
}

PreferenceTable ReadPreferenceFile(const std::filesystem::path& file) {
    std::error_code error;
    // Only a definite absence gives an empty table; if the check itself fails, the code goes on
    // and the open reports the trouble.
    if (!std::filesystem::exists(file, error) && !error) {
        return PreferenceTable();
    }
    const auto damaged = [&](const std::string& problem) {
        return StoreOpenError("PreferenceStore: " + file.string() + " is damaged (" + problem +
                                  "); the game moves it aside at its next start and keeps what it can read",
                              file);
    };
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size < 100) {
        throw damaged("it is " + std::to_string(size) + " bytes long, shorter than a database header");
    }
    std::string problem;
    SqliteDatabase database = OpenForReading(file, problem);
    if (!database) {
        throw StoreOpenError("PreferenceStore: cannot open " + file.string() + ": " + problem, file);
    }
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database.get(), "PRAGMA quick_check", -1, &raw, nullptr);
    SqliteStatement check(raw);
    if (code == SQLITE_OK) {
        // One step is enough: quick_check gives the single row "ok" for a sound file, and
        // otherwise its first row names a problem.
        code = sqlite3_step(check.get());
    }
    // The column may be read only when the step produced a row; any other code takes the
    // connection's message instead.
    if (code != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
        throw damaged(code == SQLITE_ROW ? ColumnText(check.get(), 0) : sqlite3_errmsg(database.get()));
    }
    // The check stopped at its first row and is still active, so it is finalized before the table
    // is read.
    check.reset();
    raw = nullptr;
    code = sqlite3_prepare_v2(database.get(), "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    SqliteStatement select(raw);
    if (code != SQLITE_OK) {
        // Copied now, because the next call on the connection replaces its message.
        const std::string reason = sqlite3_errmsg(database.get());
        sqlite3_stmt* countRaw = nullptr;
        const int counted =
            sqlite3_prepare_v2(database.get(), "SELECT count(*) FROM sqlite_master", -1, &countRaw, nullptr);
        SqliteStatement count(countRaw);
        // A database with no objects at all counts as empty. If it has any, the failed SELECT
        // means another layout or damage, reported with the first reason.
        if (counted == SQLITE_OK && sqlite3_step(count.get()) == SQLITE_ROW &&
            sqlite3_column_int64(count.get(), 0) == 0) {
            return PreferenceTable();  // created, never written
        }
        throw damaged(reason);
    }
    PreferenceTable table;
    code = LoadPreferenceRows(select.get(), file, table);
    // A read that breaks off throws away the rows loaded so far; salvaging part of a table is left
    // to RecoverPreferenceRows.
    if (code != SQLITE_DONE) {
        throw damaged(sqlite3_errmsg(database.get()));
    }
    return table;
}

}  // namespace Platform
