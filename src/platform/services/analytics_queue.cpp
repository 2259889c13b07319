/*
 * Stores events in a SQLite table until they are uploaded, and in a deque in memory when the table
 * cannot take them. Open prepares the file and its statements; from then on a null _database tells
 * the other methods to work in memory alone. Append adds the newest event, Oldest reads without
 * removing, and Remove deletes by id what the caller is done with. _count mirrors the rows in the
 * file, so the bound is checked without a query. Append, Oldest, Remove and the two counts lock
 * _mutex, while KeepInMemory, DropOverflow and TotalCount expect it to be held already.
 */
#include "platform/services/analytics_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/damaged_database.h"
#include "platform/storage/persistent_files.h"
#include "platform/storage/preference_rows.h"
#include "platform/storage/store_error.h"

namespace Platform {
namespace {

// How long SQLite keeps trying for a lock held by another connection before it gives up with a
// busy error. Append waits on the calling thread, so a larger value means a longer possible stall
// there.
constexpr int BUSY_TIMEOUT_MS = 200;

// AUTOINCREMENT keeps ids from being used twice: once events 1 to 5 are deleted the next is 6,
// where a plain INTEGER PRIMARY KEY would start at 1 again.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL)";
constexpr const char* CREATE_META_SQL =
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* SELECT_INSTALL_ID_SQL = "SELECT value FROM meta WHERE key = 'install_id'";
constexpr const char* INSERT_INSTALL_ID_SQL = "INSERT INTO meta (key, value) VALUES ('install_id', ?1)";
constexpr const char* COUNT_SQL = "SELECT COUNT(*) FROM events";
constexpr const char* INSERT_SQL = "INSERT INTO events (time, name, params) VALUES (?1, ?2, ?3)";
// Ids grow with each insert, so ordering by id is ordering by age and needs no look at the time
// text.
constexpr const char* SELECT_OLDEST_SQL = "SELECT id, time, name, params FROM events ORDER BY id LIMIT ?1";
constexpr const char* DELETE_SQL = "DELETE FROM events WHERE id = ?1";
constexpr const char* DELETE_OLDEST_SQL =
    "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)";

// A failed move becomes a StoreOpenError, the one type Open catches, so it ends in a queue in
// memory and not in an exception for the caller.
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

// Ids of events kept in memory start above any id the file can have reached: the clock's
// microseconds, which also keeps them growing from run to run.
std::int64_t FirstMemoryId() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A version 4 UUID from the system's random source.
std::string NewInstallId() {
    std::random_device random;
    unsigned char bytes[16] = {};
    // Each draw gives 32 bits and fills four bytes, lowest first: 0xaabbccdd becomes dd, cc, bb,
    // aa.
    for (std::size_t i = 0; i < sizeof bytes; i += 4) {
        const std::uint32_t word = random();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
        }
    }
    // The top four bits of byte 6 hold the version and the top two of byte 8 the variant; the
    // other bits stay random. 0xb7 becomes 0x47 in byte 6, and 0xff becomes 0xbf in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    constexpr const char* HEX = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // Dashes before these bytes group the 32 digits as 8-4-4-4-12, which makes 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += HEX[bytes[i] >> 4];
        text += HEX[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string AnalyticsQueue::ReadInstallId(sqlite3* database, const std::filesystem::path& file,
                                          const std::string& made) {
    // This always throws, so no code after a call to it runs.
    const auto fail = [&] {
        throw StoreOpenError("Analytics: cannot read or store the install id in " + file.string() + ": " +
                                 sqlite3_errmsg(database),
                             file);
    };
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, SELECT_INSTALL_ID_SQL, -1, &raw, nullptr) != SQLITE_OK) {
        Statement failed(raw);
        fail();
    }
    Statement select(raw);
    const int result = sqlite3_step(select.get());
    if (result == SQLITE_ROW) {
        std::string stored = ColumnText(select.get(), 0);
        if (!stored.empty()) {
            return stored;
        }
    } else if (result != SQLITE_DONE) {
        fail();
    }
    // The first statement belongs to select by now, so raw can take the second one.
    if (sqlite3_prepare_v2(database, INSERT_INSTALL_ID_SQL, -1, &raw, nullptr) != SQLITE_OK) {
        Statement failed(raw);
        fail();
    }
    Statement insert(raw);
    sqlite3_bind_text(insert.get(), 1, made.c_str(), static_cast<int>(made.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        fail();
    }
    return made;
}

// Damage is kept apart from other errors because it makes the caller move the file away. A file
// that is only locked or read-only has to stay where it is, so those cases throw. The count is set
// only when the open succeeds.
AnalyticsQueue::Database AnalyticsQueue::TryOpen(const std::filesystem::path& file, std::size_t& count,
                                                 std::string& problem) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails, and that one has to be closed
    // too, so it gets its owner before the code is checked.
    Database database(raw);
    if (code != SQLITE_OK) {
        throw StoreOpenError("Analytics: cannot open " + file.string() + ": " +
                                 (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code)),
                             file);
    }
    // Result codes now carry detail above the low byte, so a comparison with a primary code has to
    // mask them with 0xff.
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), BUSY_TIMEOUT_MS);
    KeepLogOnClose(database.get());
    auto run = [&](const char* sql) { return sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr); };
    // Frequent checkpoints and a size limit keep the log small, so the queue never fills a small
    // device by itself.
    for (const char* sql :
         {"PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=32768", "PRAGMA wal_autocheckpoint=8",
          "PRAGMA journal_mode=WAL", CREATE_TABLE_SQL, CREATE_META_SQL}) {
        const int result = run(sql);
        // Opening does not read the contents of the file, so a file that is not a database first
        // shows up while these statements run.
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
    // A failed prepare leaves its error code in result, so it is handled below together with a
    // failed step.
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
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(file, maxEvents));
    try {
        queue->OpenDatabase();
    } catch (const StoreOpenError& error) {
        // The statements go before the database they were prepared on. After this the null
        // _database and the zero _count leave only the events in memory to be counted.
        queue->_insert.reset();
        queue->_selectOldest.reset();
        queue->_delete.reset();
        queue->_deleteOldest.reset();
        queue->_checkpointer.reset();
        queue->_database.reset();
        queue->_count = 0;
        Log::Warning(std::string(error.what()) + "; this run's events are kept in memory");
    }
    return queue;
}

void AnalyticsQueue::OpenDatabase() {
    std::string problem;
    _database = TryOpen(_file, _count, problem);
    if (!_database) {
        MoveAside(_file, problem);
        // The damaged file is out of the way, so this attempt creates a new one. There is no third
        // attempt.
        _database = TryOpen(_file, _count, problem);
        if (!_database) {
            throw StoreOpenError("Analytics: " + _file.string() +
                                     " is still damaged after moving it aside (" + problem +
                                     "); delete it by hand",
                                 _file);
        }
    }
    // The id made in the constructor is offered and gives way to one already stored. If the file
    // was never usable, that made id stays for the run.
    _installId = ReadInstallId(_database.get(), _file, _installId);
    _insert = Prepare(INSERT_SQL);
    _selectOldest = Prepare(SELECT_OLDEST_SQL);
    _delete = Prepare(DELETE_SQL);
    _deleteOldest = Prepare(DELETE_OLDEST_SQL);
    // Appends come from the game thread; the syncs of checkpoints stay off it.
    _checkpointer = std::make_unique<WalCheckpointer>(_file, 8);
    _checkpointer->Watch(_database.get());
    std::lock_guard lock(_mutex);
    // The file can hold more than this run allows, for instance when maxEvents was larger in an
    // earlier run.
    DropOverflow();
}

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, std::size_t maxEvents)
    : _file(std::move(file)),
      _installId(NewInstallId()),
      _maxEvents(maxEvents),
      _nextMemoryId(FirstMemoryId()) {}

AnalyticsQueue::~AnalyticsQueue() {
    if (!_memory.empty()) {
        const bool one = _memory.size() == 1;
        Log::Warning("Analytics: " + std::to_string(_memory.size()) + (one ? " event" : " events") +
                     " that could not be stored in " + _file.string() + (one ? " was" : " were") +
                     " not uploaded and " + (one ? "is" : "are") + " not kept for the next run");
    }
}

// These statements are compiled once and kept; each use resets them and binds new values.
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
    if (!_database) {
        KeepInMemory(time, name, parameters);
        return _memory.back().id;
    }
    sqlite3_stmt* insert = _insert.get();
    // SQLite refuses to bind values to a statement that has been stepped and not reset.
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, parameters.data(), static_cast<int>(parameters.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(insert);
    // The reset also ends the statement, so it holds no lock while the queue is idle.
    sqlite3_reset(insert);
    if (result != SQLITE_DONE) {
        if (!_appendFailing) {
            Log::Warning("Analytics: cannot queue the event \"" + std::string(name) + "\" in " +
                         _file.string() + " (" + sqlite3_errmsg(_database.get()) +
                         "); keeping events in memory until it can be written");
        }
        _appendFailing = true;
        KeepInMemory(time, name, parameters);
        return _memory.back().id;
    }
    if (_appendFailing) {
        Log::Info("Analytics: " + _file.string() + " takes events again");
    }
    _appendFailing = false;
    // The row id is kept per connection and the next insert overwrites it, so it has to be read
    // while the lock is still held.
    const std::int64_t id = sqlite3_last_insert_rowid(_database.get());
    ++_count;
    DropOverflow();
    PersistentFiles::Sync();
    return id;
}

// Called with _mutex held. The mutex is not recursive, so locking it here again would be an error.
void AnalyticsQueue::KeepInMemory(std::string_view time, std::string_view name, std::string_view parameters) {
    _memory.push_back(Event{_nextMemoryId++, std::string(time), std::string(name), std::string(parameters)});
    DropOverflow();
}

void AnalyticsQueue::DropOverflow() {
    if (TotalCount() <= _maxEvents) {
        return;
    }
    // One warning covers a whole spell of dropping; Remove ends the spell when the queue is below
    // its bound again.
    if (!_dropping) {
        Log::Warning("Analytics: the upload queue is full (" + std::to_string(_maxEvents) +
                     " events); dropping the oldest events until uploads catch up");
        _dropping = true;
    }
    const std::size_t excess = TotalCount() - _maxEvents;
    // With a bound of 4, 2 stored events and 5 in memory, the excess is 3: both stored ones are
    // deleted, then one from memory. Without a database _count is 0, so the null statement is not
    // touched.
    const std::size_t fromFile = std::min(excess, _count);
    if (fromFile > 0) {
        sqlite3_stmt* statement = _deleteOldest.get();
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(fromFile));
        if (sqlite3_step(statement) == SQLITE_DONE) {
            // SQLite's own number of deleted rows is used, and the min keeps the unsigned count
            // from wrapping below zero.
            _count -= std::min(static_cast<std::size_t>(sqlite3_changes(_database.get())), _count);
        }
        sqlite3_reset(statement);
    }
    // When the delete failed, _count is unchanged and events in memory are dropped instead, until
    // the bound is met or none are left.
    while (TotalCount() > _maxEvents && !_memory.empty()) {
        _memory.pop_front();
    }
}

// Stored events come first and memory fills the rest: for a count of 10, 7 stored and 5 in memory
// give all 7 and the first 3. The events stay queued, so a second call without Remove returns them
// again.
std::vector<AnalyticsQueue::Event> AnalyticsQueue::Oldest(std::size_t count) const {
    std::lock_guard lock(_mutex);
    std::vector<Event> events;
    if (_database) {
        sqlite3_stmt* statement = _selectOldest.get();
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(count));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            events.push_back(Event{sqlite3_column_int64(statement, 0), ColumnText(statement, 1),
                                   ColumnText(statement, 2), ColumnText(statement, 3)});
        }
        // A select left open would keep its read snapshot, which stops a checkpoint from starting
        // the log over.
        sqlite3_reset(statement);
    }
    // Those in memory came after every stored one.
    for (auto event = _memory.begin(); event != _memory.end() && events.size() < count; ++event) {
        events.push_back(*event);
    }
    return events;
}

bool AnalyticsQueue::Remove(const std::vector<std::int64_t>& ids) {
    std::lock_guard lock(_mutex);
    std::erase_if(_memory, [&](const Event& event) {
        return std::find(ids.begin(), ids.end(), event.id) != ids.end();
    });
    if (TotalCount() < _maxEvents) {
        _dropping = false;
    }
    sqlite3* database = _database.get();
    // With no rows in the file there is nothing to delete, so the transaction is skipped.
    if (database == nullptr || _count == 0) {
        return true;
    }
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
            // An id that is not in the table, such as one from memory, deletes no row and adds 0.
            removed += static_cast<std::size_t>(sqlite3_changes(database));
        }
    }
    sqlite3_reset(statement);
    if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Analytics: cannot remove uploaded events from " + _file.string() + " (" +
                   sqlite3_errmsg(database) + "); they may be sent again");
        return false;
    }
    // Changed only after the commit, so a rollback leaves _count equal to the rows in the file.
    _count -= std::min(removed, _count);
    // At exactly the bound the next event would push one out again, so the spell of dropping lasts
    // until there is room.
    if (TotalCount() < _maxEvents) {
        _dropping = false;
    }
    PersistentFiles::Sync();
    return true;
}

std::size_t AnalyticsQueue::Count() const {
    std::lock_guard lock(_mutex);
    return TotalCount();
}

std::size_t AnalyticsQueue::InMemoryCount() const {
    std::lock_guard lock(_mutex);
    return _memory.size();
}

}  // namespace Platform
