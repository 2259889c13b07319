#include "platform/storage/sqlite_preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/core/bit_cast.h"
#include "platform/core/log.h"
#include "platform/storage/damaged_database.h"
#include "platform/storage/persistent_files.h"
#include "platform/storage/preference_rows.h"

namespace Platform {
namespace {

// Only tools outside the game (the lock file keeps other copies out) can hold the database, so a
// short wait keeps the game thread from stalling on them.
constexpr int BUSY_TIMEOUT_MS = 20;
constexpr int MAX_RETRY_DELAY_FRAMES = 120;
// Every SQLite file begins with a header of this many bytes; anything shorter is no database.
constexpr std::uintmax_t HEADER_BYTES = 100;

// One transaction, so that a new store costs one commit.
constexpr const char* CREATE_TABLE_SQL =
    "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
    "value NOT NULL) WITHOUT ROWID; COMMIT";
constexpr const char* SELECT_SQL = "SELECT key, type, value FROM prefs";
// The log is copied into the database once it holds this many pages (of 4 KiB).
constexpr int WAL_CHECKPOINT_PAGES = 8;
constexpr const char* SETTINGS_SQL =
    "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=32768; PRAGMA wal_autocheckpoint=8";
constexpr const char* CREATE_SETTINGS_SQL =
    "PRAGMA synchronous=OFF; PRAGMA journal_size_limit=32768; PRAGMA wal_autocheckpoint=8";
constexpr const char* UPSERT_SQL = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* ERASE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* CLEAR_SQL = "DELETE FROM prefs";

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

// The device (or the process's file size limit) has no room for what SQLite must write.
bool IsNoRoom(int code) {
    return (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMOPEN || code == SQLITE_IOERR_SHMSIZE ||
           code == SQLITE_IOERR_SHMMAP || code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_TRUNCATE;
}

bool IsLocked(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void Fail(int code, sqlite3* database, const std::filesystem::path& file,
                       std::string_view doing) {
    std::string reason = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    if (IsLocked(code)) {
        throw StoreLockedError("PreferenceStore: " + PathText(file) + " is locked by another program (" +
                                   reason + "); close it and try again",
                               file);
    }
    throw StoreOpenError(
        "PreferenceStore: cannot " + std::string(doing) + " " + PathText(file) + ": " + reason, file);
}

// Runs SQL and keeps the first column of its first row.
int Exec(sqlite3* database, const char* sql, std::string* firstValue) {
    struct Result {
        std::string* value = nullptr;
        bool seen = false;
    } result{firstValue, false};
    auto keepFirst = [](void* out, int columns, char** values, char**) -> int {
        auto* into = static_cast<Result*>(out);
        if (!into->seen && into->value != nullptr && columns > 0 && values[0] != nullptr) {
            *into->value = values[0];
        }
        into->seen = true;
        return 0;
    };
    return sqlite3_exec(database, sql, keepFirst, &result, nullptr);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

void MoveAside(const std::filesystem::path& file, const std::string& problem, std::size_t recovered) {
    std::filesystem::path target;
    try {
        target = MoveDamagedDatabaseAside(file);
    } catch (const std::filesystem::filesystem_error& error) {
        throw StoreOpenError("PreferenceStore: " + PathText(file) + " is damaged (" + problem +
                                 ") and could not be moved aside: " + PathText(error.path1()) + ": " +
                                 error.code().message() + "; move or delete it by hand",
                             file);
    }
    Log::Error("PreferenceStore: " + PathText(file) + " is not a usable preference database (" + problem +
               "); moved it to " + PathText(target) + " and started a fresh store with the " +
               std::to_string(recovered) + (recovered == 1 ? " entry" : " entries") +
               " that could still be read from it");
}

std::string ReadHolder(int descriptor) {
    char buffer[32] = {};
    ssize_t size = ::pread(descriptor, buffer, sizeof buffer - 1, 0);
    if (size <= 0) {
        return {};
    }
    std::string text(buffer, static_cast<std::size_t>(size));
    bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? text : std::string();
}

}  // namespace

SqlitePreferenceStore::LockFile::LockFile(LockFile&& other) noexcept : _descriptor(other._descriptor) {
    other._descriptor = -1;
}

SqlitePreferenceStore::LockFile& SqlitePreferenceStore::LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        if (_descriptor >= 0) {
            ::close(_descriptor);
        }
        _descriptor = other._descriptor;
        other._descriptor = -1;
    }
    return *this;
}

// The lock file itself stays: removing it would let two copies lock two different files.
SqlitePreferenceStore::LockFile::~LockFile() {
    if (_descriptor >= 0) {
        ::close(_descriptor);
    }
}

SqlitePreferenceStore::LockFile SqlitePreferenceStore::Lock(const std::filesystem::path& file) {
    std::filesystem::path lockPath = WithSuffix(file, ".lock");
    int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw StoreOpenError("PreferenceStore: cannot create the lock file " + PathText(lockPath) + " for " +
                                 PathText(file) + ": " + std::strerror(errno),
                             file);
    }
    LockFile lock(descriptor);
    // flock belongs to the open file, so a second open in the same process is refused too.
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            std::string holder = ReadHolder(descriptor);
            throw StoreLockedError("PreferenceStore: " + PathText(file) +
                                       " is in use by another running copy of the game" +
                                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                                       "; close it and try again",
                                   file);
        }
        throw StoreOpenError(
            "PreferenceStore: cannot lock " + PathText(lockPath) + ": " + std::strerror(error), file);
    }
    // Our process id, so that a second copy can say who holds the store.
    std::string pid = std::to_string(::getpid());
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(descriptor, pid.data(), pid.size(), 0);
    }
    return lock;
}

SqlitePreferenceStore::Database SqlitePreferenceStore::TryOpen(const std::filesystem::path& file,
                                                               Sharing sharing, PreferenceTable& table,
                                                               std::string& problem, bool& noRoom) {
    noRoom = false;
    // SQLite takes a file too short for its header for an empty database, which would silently
    // start the player again.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(file, sizeError)
                                    ? std::filesystem::file_size(file, sizeError)
                                    : HEADER_BYTES;
    if (!sizeError && size < HEADER_BYTES) {
        problem = "it is " + std::to_string(size) + " bytes long, shorter than a database header";
        return nullptr;
    }
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database database(raw);
    if (code != SQLITE_OK) {
        Fail(code, database.get(), file, "open");
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), BUSY_TIMEOUT_MS);
    KeepLogOnClose(database.get());
    if (sqlite3_db_readonly(database.get(), "main") == 1) {
        throw StoreOpenError(
            "PreferenceStore: " + PathText(file) + " cannot be written; check its permissions", file);
    }

    // Everything up to the layout check only reads, so that a file that is not ours is moved aside
    // exactly as it was found. A plain SQLITE_ERROR this early means SQLite cannot read the file's
    // format at all ("unsupported file format").
    if (sharing == Sharing::Exclusive) {
        // Write-ahead logging then keeps its index in the process's memory instead of a file.
        Exec(database.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr);
    }
    std::string check;
    code = Exec(database.get(), "PRAGMA quick_check", &check);
    if (sharing == Sharing::Shared && IsNoRoom(code)) {
        noRoom = true;
        problem = sqlite3_errmsg(database.get());
        return nullptr;
    }
    if (IsDatabaseDamage(code) || code == SQLITE_ERROR || (code == SQLITE_OK && check != "ok")) {
        problem = code == SQLITE_OK ? check : std::string(sqlite3_errmsg(database.get()));
        return nullptr;
    }
    if (code != SQLITE_OK) {
        Fail(code, database.get(), file, "read");
    }
    Statement select = PrepareRead(database.get(), SELECT_SQL, code);
    if (IsLocked(code)) {
        Fail(code, database.get(), file, "read");
    }
    if (!select) {
        std::string layoutProblem = sqlite3_errmsg(database.get());
        std::string objects;
        code = IsDatabaseDamage(code) ? code
                                      : Exec(database.get(), "SELECT count(*) FROM sqlite_master", &objects);
        if (IsDatabaseDamage(code)) {
            problem = layoutProblem;
            return nullptr;
        }
        if (code != SQLITE_OK) {
            Fail(code, database.get(), file, "read");
        }
        if (objects != "0") {
            problem = "a database of another layout: " + layoutProblem;
            return nullptr;
        }
    } else {
        // A header that forbids writing (a write version this SQLite does not know) still reads; a
        // write that is rolled back at once finds it before the first save would.
        code = Exec(database.get(),
                    "BEGIN; INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('', 'int', 0)", nullptr);
        std::string writeProblem = sqlite3_errmsg(database.get());
        if (sqlite3_get_autocommit(database.get()) == 0) {
            Exec(database.get(), "ROLLBACK", nullptr);
        }
        if (code == SQLITE_READONLY || IsDatabaseDamage(code)) {
            problem = "it cannot be written: " + writeProblem;
            return nullptr;
        }
        if (IsLocked(code)) {
            Fail(code, database.get(), file, "write");
        }
    }

    // Frequent checkpoints and a size limit keep the log small, so the store's files never fill a small
    // device by themselves. A new, empty store holds nothing to lose: it is laid out without waiting
    // for the disk, which keeps its syncs off the start of a first run.
    const bool fresh = !select;
    code = Exec(database.get(), fresh ? CREATE_SETTINGS_SQL : SETTINGS_SQL, nullptr);
    if (code != SQLITE_OK) {
        Fail(code, database.get(), file, "configure");
    }
    std::string mode;
    code = Exec(database.get(), "PRAGMA journal_mode=WAL", &mode);
    if (code == SQLITE_READONLY) {
        problem = "it cannot be written: " + std::string(sqlite3_errmsg(database.get()));
        return nullptr;
    }
    if (code != SQLITE_OK) {
        Fail(code, database.get(), file, "configure");
    }
    if (mode != "wal") {
        Log::Warning("PreferenceStore: " + PathText(file) +
                     " cannot use write-ahead logging here (journal mode " + mode +
                     "); continuing without it");
    }
    if (fresh) {
        code = Exec(database.get(), CREATE_TABLE_SQL, nullptr);
        if (code != SQLITE_OK) {
            Fail(code, database.get(), file, "create the preference table in");
        }
        // With write-ahead logging, NORMAL keeps every commit safe from a crash of the process without
        // a disk sync per frame; Flush syncs.
        code = Exec(database.get(), SETTINGS_SQL, nullptr);
        if (code != SQLITE_OK) {
            Fail(code, database.get(), file, "configure");
        }
        select = PrepareRead(database.get(), SELECT_SQL, code);
        if (!select) {
            Fail(code, database.get(), file, "read");
        }
    }

    code = LoadPreferenceRows(select.get(), file, table);
    if (IsDatabaseDamage(code)) {
        problem = sqlite3_errmsg(database.get());
        return nullptr;
    }
    if (code != SQLITE_DONE) {
        Fail(code, database.get(), file, "read");
    }
    if (!fresh && table.Entries().empty()) {
        Log::Warning("PreferenceStore: " + PathText(file) +
                     " holds no entries; starting with empty preferences");
    }
    return database;
}

SqlitePreferenceStore::Database SqlitePreferenceStore::OpenEitherWay(const std::filesystem::path& file,
                                                                     PreferenceTable& table,
                                                                     std::string& problem) {
    bool noRoom = false;
    Database database = TryOpen(file, Sharing::Shared, table, problem, noRoom);
    if (noRoom) {
        // A full device must not keep the player from playing; the lock file keeps other copies of the
        // game out either way.
        Log::Warning("PreferenceStore: there is no room beside " + PathText(file) +
                     " for SQLite's shared-memory file (" + problem +
                     "); the game holds the store alone this run, so tools cannot read it meanwhile");
        table = PreferenceTable();
        database = TryOpen(file, Sharing::Exclusive, table, problem, noRoom);
    }
    return database;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    // Lock before touching the file, so that a copy that is refused never moves aside a store in use.
    LockFile lock = Lock(file);
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    try {
        return OpenLocked(file, std::move(lock));
    } catch (const StoreOpenError&) {
        // A store that could not be created (a full device) must not leave an empty file behind,
        // which the next start would take for a damaged one.
        if (!existed && std::filesystem::is_regular_file(file, error) &&
            std::filesystem::file_size(file, error) == 0) {
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(WithSuffix(file, suffix), error);
            }
        }
        throw;
    }
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenLocked(const std::filesystem::path& file,
                                                                         LockFile lock) {
    PreferenceTable table;
    std::string problem;
    Database database = OpenEitherWay(file, table, problem);
    if (!database) {
        // What still reads is carried over as changes of the fresh store.
        table = PreferenceTable();
        const std::size_t recovered = RecoverPreferenceRows(file, table);
        MoveAside(file, problem, recovered);
        PreferenceTable empty;
        database = OpenEitherWay(file, empty, problem);
        if (!database) {
            throw StoreOpenError(
                "PreferenceStore: cannot create a fresh store in " + PathText(file) + ": " + problem, file);
        }
    }
    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(file, std::move(lock), std::move(database), std::move(table)));
    if (store->_table.HasChanges()) {
        store->Save(true);
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, LockFile lock, Database database,
                                             PreferenceTable table)
    : TablePreferenceStore(std::move(table)),
      _file(std::move(file)),
      _lock(std::move(lock)),
      _database(std::move(database)) {
    std::string journal;
    std::string locking;
    Exec(_database.get(), "PRAGMA journal_mode", &journal);
    Exec(_database.get(), "PRAGMA locking_mode", &locking);
    _writeAheadLog = journal == "wal";
    if (_writeAheadLog && locking == "normal") {
        _checkpointer = std::make_unique<WalCheckpointer>(_file, WAL_CHECKPOINT_PAGES);
        _checkpointer->Watch(_database.get());
    }
    _begin = Prepare("BEGIN IMMEDIATE");
    _commit = Prepare("COMMIT");
    _rollback = Prepare("ROLLBACK");
    _upsert = Prepare(UPSERT_SQL);
    _erase = Prepare(ERASE_SQL);
    _clear = Prepare(CLEAR_SQL);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (_table.HasChanges()) {
        std::string pending = DescribePending();
        if (!Commit()) {
            Log::Error("PreferenceStore: " + pending + " could not be saved to " + PathText(_file) +
                       " before closing and are lost (" + _lastError + ")");
        }
    }
    // Closing leaves the log as it is, so what it holds goes to the disk first.
    if (_unsyncedCommits) {
        SyncLog();
    }
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::PrepareRead(sqlite3* database, const char* sql,
                                                                    int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(_database.get(), sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        Fail(code, _database.get(), _file, "prepare the writes to");
    }
    return statement;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    bool done = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!done) {
        _lastError = sqlite3_errmsg(_database.get());
    }
    sqlite3_reset(statement);
    return done;
}

bool SqlitePreferenceStore::Commit() {
    if (!_table.HasChanges()) {
        return true;
    }
    bool written = Step(_begin.get());
    if (written && _table.ClearedSinceCommit()) {
        written = Step(_clear.get());
    }
    if (written) {
        _table.ForEachChange([&](std::string_view key, const PreferenceValue* value) {
            if (!written) {
                return;
            }
            sqlite3_stmt* statement = value != nullptr ? _upsert.get() : _erase.get();
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value != nullptr) {
                std::string_view type = ToString(TypeOf(*value));
                sqlite3_bind_text(statement, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
                if (const int* number = std::get_if<int>(value)) {
                    sqlite3_bind_int(statement, 3, *number);
                } else if (const float* real = std::get_if<float>(value)) {
                    // Floats are kept as their bit pattern: SQLite would turn a NaN into NULL, and an
                    // exact pattern makes the round trip exact for every float.
                    sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
                } else {
                    const std::string& text = std::get<std::string>(*value);
                    sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                                      SQLITE_STATIC);
                }
            }
            written = Step(statement);
        });
    }
    if (written) {
        written = Step(_commit.get());
    }
    if (!written) {
        if (sqlite3_get_autocommit(_database.get()) == 0) {
            sqlite3_step(_rollback.get());
            sqlite3_reset(_rollback.get());
        }
        return false;
    }
    _table.MarkCommitted();
    _unsyncedCommits = true;
    PersistentFiles::Sync();
    return true;
}

std::string SqlitePreferenceStore::DescribePending() const {
    std::string text = "the changes of " + std::to_string(_table.ChangeCount()) + " keys";
    if (_table.ClearedSinceCommit()) {
        text += " and the removal of all entries";
    }
    return text;
}

bool SqlitePreferenceStore::Save(bool logEveryFailure) {
    if (Commit()) {
        if (_failedAttempts > 0) {
            Log::Info("PreferenceStore: saved the pending changes to " + PathText(_file) + " after " +
                      std::to_string(_failedAttempts) + " failed attempts");
        }
        _failedAttempts = 0;
        _framesUntilRetry = 0;
        return true;
    }
    ++_failedAttempts;
    _framesUntilRetry = std::min(1 << std::min(_failedAttempts, 7), MAX_RETRY_DELAY_FRAMES);
    // On a full disk the log cannot grow; once it is copied into the database, the next commit
    // writes over its start, into space the log already holds.
    sqlite3_wal_checkpoint_v2(_database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (_failedAttempts == 1 || logEveryFailure) {
        Log::Error("PreferenceStore: could not save " + DescribePending() + " to " + PathText(_file) + " (" +
                   _lastError + "); keeping them to try again");
    }
    return false;
}

bool SqlitePreferenceStore::Flush() {
    if (!Save(true)) {
        return false;
    }
    if (_unsyncedCommits && !SyncLog()) {
        Log::Warning("PreferenceStore: the changes are saved to " + PathText(_file) +
                     " but could not be synced to the disk (" + sqlite3_errmsg(_database.get()) + ")");
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::SyncLog() {
    if (!_writeAheadLog) {
        // Without the log, each commit has synced the database file already.
        _unsyncedCommits = false;
        return true;
    }
    // Every commit not yet copied into the database file is in the log: syncing that one file makes
    // them all durable, and the checkpointer copies them in later, off this thread.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(_database.get(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        log == nullptr || log->pMethods == nullptr ||
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        return false;
    }
    _unsyncedCommits = false;
    return true;
}

void SqlitePreferenceStore::EndFrame() {
    if (!_table.HasChanges()) {
        return;
    }
    if (_framesUntilRetry > 0) {
        --_framesUntilRetry;
        return;
    }
    Save(false);
}

}  // namespace Platform
