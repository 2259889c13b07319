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

// Closing the connection leaves the write-ahead log as it is: what it holds is committed and is read
// again by the next open, and the copy into the database file that the last connection would make
// (syncing both files) stays off the moment the game ends.
void KeepLogOnClose(sqlite3* database);

}  // namespace Platform
