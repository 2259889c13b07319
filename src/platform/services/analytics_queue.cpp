#include "platform/services/analytics_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/damaged_database.h"
#include "platform/storage/store_error.h"

namespace Platform {
namespace {

constexpr int BUSY_TIMEOUT_MS = 200;

constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL)";
constexpr const char* COUNT_SQL = "SELECT COUNT(*) FROM events";
constexpr const char* INSERT_SQL = "INSERT INTO events (time, name, params) VALUES (?1, ?2, ?3)";
constexpr const char* SELECT_OLDEST_SQL = "SELECT id, time, name, params FROM events ORDER BY id LIMIT ?1";
constexpr const char* DELETE_SQL = "DELETE FROM events WHERE id = ?1";
constexpr const char* DELETE_OLDEST_SQL =
    "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)";

void MoveAside(const std::filesystem::path& file, const std::string& problem) {
    std::filesystem::path target;
    try {
        target = MoveDamagedDatabaseAside(file);
    } catch (const std::filesystem::filesystem_error& error) {
        throw StoreOpenError("Analytics: " + file.string() + " is damaged (" + problem +
                                 ") and could not be moved aside: " + error.code().message() +
                                 "; move or delete it by hand",
                             file);
    }
    Log::Error("Analytics: " + file.string() + " is not a usable event queue (" + problem +
               "); moved it to " + target.string() + " and started with an empty queue");
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

AnalyticsQueue::Database AnalyticsQueue::TryOpen(const std::filesystem::path& file, std::size_t& count,
                                                 std::string& problem) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database database(raw);
    if (code != SQLITE_OK) {
        throw StoreOpenError("Analytics: cannot open " + file.string() + ": " +
                                 (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code)),
                             file);
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), BUSY_TIMEOUT_MS);
    auto run = [&](const char* sql) { return sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr); };
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", CREATE_TABLE_SQL}) {
        const int result = run(sql);
        if (IsDatabaseDamage(result)) {
            problem = sqlite3_errmsg(database.get());
            return nullptr;
        }
        if (result != SQLITE_OK) {
            throw StoreOpenError(
                "Analytics: cannot prepare " + file.string() + ": " + sqlite3_errmsg(database.get()), file);
        }
    }
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database.get(), COUNT_SQL, -1, &statement, nullptr);
    Statement counter(statement);
    if (result == SQLITE_OK) {
        result = sqlite3_step(counter.get());
    }
    if (result != SQLITE_ROW) {
        if (IsDatabaseDamage(result) || (result & 0xff) == SQLITE_ERROR) {
            // SQLITE_ERROR here means the file holds an "events" table of another layout.
            problem = sqlite3_errmsg(database.get());
            return nullptr;
        }
        throw StoreOpenError(
            "Analytics: cannot read " + file.string() + ": " + sqlite3_errmsg(database.get()), file);
    }
    count = static_cast<std::size_t>(sqlite3_column_int64(counter.get(), 0));
    return database;
}

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& file,
                                                     std::size_t maxEvents) {
    std::size_t count = 0;
    std::string problem;
    Database database = TryOpen(file, count, problem);
    if (!database) {
        MoveAside(file, problem);
        database = TryOpen(file, count, problem);
        if (!database) {
            throw StoreOpenError("Analytics: " + file.string() + " is still damaged after moving it aside (" +
                                     problem + "); delete it by hand",
                                 file);
        }
    }
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(file, std::move(database), maxEvents, count));
    if (count > maxEvents) {
        std::lock_guard lock(queue->_mutex);
        queue->DropOldest(count - maxEvents);
    }
    return queue;
}

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, Database database, std::size_t maxEvents,
                               std::size_t count)
    : _file(std::move(file)), _database(std::move(database)), _maxEvents(maxEvents), _count(count) {
    _insert = Prepare(INSERT_SQL);
    _selectOldest = Prepare(SELECT_OLDEST_SQL);
    _delete = Prepare(DELETE_SQL);
    _deleteOldest = Prepare(DELETE_OLDEST_SQL);
}

AnalyticsQueue::~AnalyticsQueue() = default;

AnalyticsQueue::Statement AnalyticsQueue::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_database.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        Statement failed(statement);
        throw StoreOpenError(
            "Analytics: cannot use " + _file.string() + ": " + sqlite3_errmsg(_database.get()), _file);
    }
    return Statement(statement);
}

std::int64_t AnalyticsQueue::Append(std::string_view time, std::string_view name,
                                    std::string_view parameters) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* insert = _insert.get();
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, parameters.data(), static_cast<int>(parameters.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (result != SQLITE_DONE) {
        if (!_appendFailing) {
            Log::Error("Analytics: cannot queue the event \"" + std::string(name) + "\" in " +
                       _file.string() + " (" + sqlite3_errmsg(_database.get()) +
                       "); it is kept in the event log only");
        }
        _appendFailing = true;
        return 0;
    }
    _appendFailing = false;
    const std::int64_t id = sqlite3_last_insert_rowid(_database.get());
    ++_count;
    if (_count > _maxEvents) {
        DropOldest(_count - _maxEvents);
    }
    return id;
}

void AnalyticsQueue::DropOldest(std::size_t count) {
    if (!_dropping) {
        Log::Warning("Analytics: the upload queue is full (" + std::to_string(_maxEvents) +
                     " events); dropping the oldest events until uploads catch up");
        _dropping = true;
    }
    sqlite3_stmt* statement = _deleteOldest.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(count));
    if (sqlite3_step(statement) == SQLITE_DONE) {
        _count -= static_cast<std::size_t>(sqlite3_changes(_database.get()));
    }
    sqlite3_reset(statement);
}

std::vector<AnalyticsQueue::Event> AnalyticsQueue::Oldest(std::size_t count) const {
    std::lock_guard lock(_mutex);
    std::vector<Event> events;
    sqlite3_stmt* statement = _selectOldest.get();
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(count));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        events.push_back(Event{sqlite3_column_int64(statement, 0), ColumnText(statement, 1),
                               ColumnText(statement, 2), ColumnText(statement, 3)});
    }
    sqlite3_reset(statement);
    return events;
}

bool AnalyticsQueue::Remove(const std::vector<std::int64_t>& ids) {
    std::lock_guard lock(_mutex);
    sqlite3* database = _database.get();
    // One transaction: the batch leaves the queue as a whole or not at all.
    if (sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Analytics: cannot remove uploaded events from " + _file.string() + " (" +
                   sqlite3_errmsg(database) + "); they may be sent again");
        return false;
    }
    std::size_t removed = 0;
    sqlite3_stmt* statement = _delete.get();
    for (std::int64_t id : ids) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, id);
        if (sqlite3_step(statement) == SQLITE_DONE) {
            removed += static_cast<std::size_t>(sqlite3_changes(database));
        }
    }
    sqlite3_reset(statement);
    if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Analytics: cannot remove uploaded events from " + _file.string() + " (" +
                   sqlite3_errmsg(database) + "); they may be sent again");
        return false;
    }
    _count -= std::min(removed, _count);
    if (_count < _maxEvents) {
        _dropping = false;
    }
    return true;
}

std::size_t AnalyticsQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _count;
}

}  // namespace Platform
