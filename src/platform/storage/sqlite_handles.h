#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// Closes a database connection or finalizes a prepared statement.
struct SqliteRelease {
    void operator()(sqlite3* database) const;
    void operator()(sqlite3_stmt* statement) const;
};

using SqliteDatabase = std::unique_ptr<sqlite3, SqliteRelease>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

}  // namespace Platform
