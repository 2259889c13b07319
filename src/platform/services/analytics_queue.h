#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/sqlite_handles.h"
#include "platform/storage/wal_checkpointer.h"

namespace Platform {

// The events waiting for upload, in a SQLite file of their own (WAL mode): an appended event survives
// a crash of the process. Analytics is never a reason not to play: when the file cannot be opened or
// written (a full device, a read-only folder), events are kept in memory for the run instead, with one
// warning. The queue is bounded: past `maxEvents` the oldest events are dropped, with a warning. Safe
// to use from the game thread and the uploader thread at once.
class AnalyticsQueue {
public:
    static constexpr const char* FILE_NAME = "analytics.db";

    struct Event {
        std::int64_t id = 0;
        // UTC, ISO 8601 with milliseconds ("2025-03-01T12:00:00.250Z").
        std::string time;
        std::string name;
        // The parameters as a JSON object text, in their order.
        std::string parameters;
    };

    // Opens or creates the queue in `file`. A damaged file, or one that is not a queue, is moved aside
    // to "<file>.corrupt-<date>-<time>" with one error line and a fresh queue is used. A file that
    // cannot be created, read or written gives a queue in memory, with one warning.
    static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& file, std::size_t maxEvents);
    // Events still in memory are lost with the queue; a warning says how many.
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Appends an event and returns its id (ids only grow, also across runs). When the file cannot take
    // it, the event is kept in memory with an id above every stored one (one warning per run of
    // failures).
    std::int64_t Append(std::string_view time, std::string_view name, std::string_view parameters);
    // Up to `count` of the oldest events, oldest first.
    std::vector<Event> Oldest(std::size_t count) const;
    // Removes the events with these ids (ids that are gone already are passed over), all or none.
    // False, with one error line, when they could not be removed.
    bool Remove(const std::vector<std::int64_t>& ids);
    // Number of events waiting.
    std::size_t Count() const;

    const std::filesystem::path& File() const { return _file; }
    // Number of the waiting events that are kept in memory only.
    std::size_t InMemoryCount() const;
    // A random id of this queue, made when the file is created and kept in it (a UUID text). It names
    // the installation in uploads: with the event ids, which only grow within one file, it keys an
    // event uniquely. A queue file started afresh gets a new one, as its event ids start again; a
    // queue in memory has one for the run.
    const std::string& InstallId() const { return _installId; }

private:
    using Database = SqliteDatabase;
    using Statement = SqliteStatement;

    AnalyticsQueue(std::filesystem::path file, std::size_t maxEvents);
    // Opens and prepares the file; null with the reason in `problem` when it is damaged or not a
    // queue; throws for other errors.
    static Database TryOpen(const std::filesystem::path& file, std::size_t& count, std::string& problem);
    // Opens the file into the queue; throws StoreOpenError when it cannot be used.
    void OpenDatabase();
    // The stored install id; stores `made` first when there is none. Throws StoreOpenError.
    static std::string ReadInstallId(sqlite3* database, const std::filesystem::path& file,
                                     const std::string& made);
    Statement Prepare(const char* sql) const;
    void KeepInMemory(std::string_view time, std::string_view name, std::string_view parameters);
    // Drops the oldest events past the bound, stored ones first (they are the oldest).
    void DropOverflow();
    std::size_t TotalCount() const { return _count + _memory.size(); }

    std::filesystem::path _file;
    std::string _installId;
    mutable std::mutex _mutex;
    Database _database;
    // Declared after the database: it stops before the database closes.
    std::unique_ptr<WalCheckpointer> _checkpointer;
    Statement _insert;
    Statement _selectOldest;
    Statement _delete;
    Statement _deleteOldest;
    std::size_t _maxEvents;
    // Events in the file.
    std::size_t _count = 0;
    // Events the file could not take, oldest first; their ids continue from _nextMemoryId.
    std::deque<Event> _memory;
    std::int64_t _nextMemoryId = 0;
    bool _dropping = false;
    bool _appendFailing = false;
};

}  // namespace Platform
