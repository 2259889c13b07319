#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/preference_store.h"
#include "platform/storage/sqlite_handles.h"
#include "platform/storage/store_error.h"
#include "platform/storage/table_preference_store.h"
#include "platform/storage/wal_checkpointer.h"

namespace Platform {

// The preference store of one user, in one SQLite file (WAL mode). Reads come from a copy in memory
// loaded at open; the changes of a frame are written in one transaction at EndFrame, and survive a
// crash of the process from then on. Flush also pushes them through to the disk itself.
class SqlitePreferenceStore final : public TablePreferenceStore {
public:
    // Opens or creates the store in `file` (its folder must exist) and holds it until destroyed.
    // A file that SQLite cannot read and write normally (damaged, too short, no database, or marked
    // unwritable) is moved aside to "<file>.corrupt-<date>-<time>" with one error line in the log, and
    // a fresh store is used, holding the entries that could still be read from it. On a full device
    // an existing store still opens (held by this process alone; saves fail and are retried).
    // Throws StoreLockedError if another running copy holds the store, StoreOpenError if the file
    // cannot be created, read or written.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

    // Saves what is still pending; an error line in the log says what could not be saved.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Writes the pending changes and syncs them, with every earlier commit, to the disk. False (with
    // an error line) if the changes could not be written; they stay pending.
    bool Flush() override;
    // Writes the frame's changes in one transaction. After a failed write, retries are spaced out
    // over the following frames, and only the first failure in a row is logged.
    void EndFrame() override;

    // Whether the latest attempt to save failed; the changes are kept and retried.
    bool SavesFailing() const override { return _failedAttempts > 0; }

    // The database file.
    const std::filesystem::path& File() const { return _file; }
    // Number of keys changed since the last successful write.
    std::size_t PendingChangeCount() const { return _table.ChangeCount(); }

private:
    using Database = SqliteDatabase;
    using Statement = SqliteStatement;

    // Releases the lock file when closed.
    class LockFile {
    public:
        LockFile() = default;
        explicit LockFile(int descriptor) : _descriptor(descriptor) {}
        LockFile(LockFile&& other) noexcept;
        LockFile& operator=(LockFile&& other) noexcept;
        ~LockFile();

    private:
        int _descriptor = -1;
    };

    SqlitePreferenceStore(std::filesystem::path file, LockFile lock, Database database,
                          PreferenceTable table);
    // Takes the lock file next to `file` for the store's lifetime.
    static LockFile Lock(const std::filesystem::path& file);
    // How the database is shared: with readers of other programs through SQLite's shared-memory file,
    // or, when the device has no room for that file, by this process alone.
    enum class Sharing { Shared, Exclusive };
    // Opens the database and reads every entry into `table`. Returns null, with the reason in `problem`,
    // when the file is damaged or is not a preference database, or (with Shared) when there is no room
    // for the shared-memory file (`noRoom`); throws for other errors.
    static Database TryOpen(const std::filesystem::path& file, Sharing sharing, PreferenceTable& table,
                            std::string& problem, bool& noRoom);
    // Opens the store once its lock is taken.
    static std::unique_ptr<SqlitePreferenceStore> OpenLocked(const std::filesystem::path& file,
                                                             LockFile lock);
    // Opens the database with Shared, else Exclusive when there is no room for sharing.
    static Database OpenEitherWay(const std::filesystem::path& file, PreferenceTable& table,
                                  std::string& problem);
    // The statement, or null with SQLite's result in `code` if it cannot be prepared.
    static Statement PrepareRead(sqlite3* database, const char* sql, int& code);
    Statement Prepare(const char* sql);
    // Writes the pending changes; on failure logs (the first failure in a row, or every one if
    // `logEveryFailure`) and schedules a retry.
    bool Save(bool logEveryFailure);
    // Writes the pending changes in one transaction, safe from a crash of the process once it returns;
    // on failure leaves them pending and sets _lastError.
    bool Commit();
    // Puts every commit so far on the disk.
    bool SyncLog();
    bool Step(sqlite3_stmt* statement);
    std::string DescribePending() const;

    std::filesystem::path _file;
    LockFile _lock;
    // Declared after the lock so that the database closes first.
    Database _database;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    Statement _upsert;
    Statement _erase;
    Statement _clear;
    // Copies the log into the file off the game thread; none when the store is held exclusively.
    // Declared after the database: it stops before the database closes.
    std::unique_ptr<WalCheckpointer> _checkpointer;
    std::string _lastError;
    int _failedAttempts = 0;
    int _framesUntilRetry = 0;
    bool _writeAheadLog = false;
    // Commits since the last sync to the disk.
    bool _unsyncedCommits = false;
};

}  // namespace Platform
