/*
 * Releases SQLite handles for their owning pointers; a connection closed before its statements
 * lingers until the last is finalized.
 */
#include "platform/storage/sqlite_handles.h"

#include <sqlite3.h>

namespace Platform {

void SqliteRelease::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqliteRelease::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void KeepLogOnClose(sqlite3* database) {
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

}  // namespace Platform
