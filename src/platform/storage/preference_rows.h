#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/preference_table.h"
#include "platform/storage/sqlite_handles.h"

namespace Platform {

// The text of a column of the current row (any bytes, embedded zeros included).
std::string ColumnText(sqlite3_stmt* row, int column);

// The value of a preference row (key, type, value), or none with the reason why it cannot be read.
std::optional<PreferenceValue> ReadPreferenceValue(sqlite3_stmt* row, std::string& reason);

// Steps `select` (key, type, value) to its end, loading every readable row into `table`; a row that
// cannot be read is one warning naming `file` and is skipped. Returns SQLite's last result code
// (SQLITE_DONE when every row was read).
int LoadPreferenceRows(sqlite3_stmt* select, const std::filesystem::path& file, PreferenceTable& table);

// Copies what can still be read of the preference table of a damaged `file` into the empty `table`
// (as changes to be written), without
// changing the file: the rows in key order up to the first unreadable page, then the rows in reverse
// key order up to it from the other side. Returns how many entries were kept.
std::size_t RecoverPreferenceRows(const std::filesystem::path& file, PreferenceTable& table);

// Opens `file` for reading only, creating nothing (no journal, lock or shared-memory file) and
// writing nothing, so that it works in a read-only folder. Null, with SQLite's message in `problem`,
// when the file cannot be opened.
SqliteDatabase OpenForReading(const std::filesystem::path& file, std::string& problem);

// The entries of the preference database `file`, read without creating, locking or changing
// anything (a missing file has none). Throws StoreOpenError naming the file when it cannot be opened
// or is damaged.
PreferenceTable ReadPreferenceFile(const std::filesystem::path& file);

}  // namespace Platform
