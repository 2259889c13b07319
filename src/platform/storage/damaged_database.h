#pragma once

#include <filesystem>

namespace Platform {

// An SQLite result code that says the file is not a usable database (damaged, or not a database).
bool IsDatabaseDamage(int sqliteCode);

// Moves a damaged database file out of the way, with its journal ("-wal", "-journal"), to
// "<file>.corrupt-<local date-time>" (with "-2", "-3"… when taken), and drops its shared-memory index,
// which holds no data. Returns where the file went. Throws std::filesystem::filesystem_error naming the
// file that could not be moved.
std::filesystem::path MoveDamagedDatabaseAside(const std::filesystem::path& file);

}  // namespace Platform
