#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/sqlite_handles.h"

namespace Platform {

// The events waiting for upload, in a SQLite file of their own (WAL mode): an appended event survives
// a crash of the process. The queue is bounded: past `maxEvents` the oldest events are dropped, with a
// warning. Safe to use from the game thread and the uploader thread at once.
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

    // Opens or creates the queue in `file` (its folder must exist). A damaged file, or one that is not
    // a queue, is moved aside to "<file>.corrupt-<date>-<time>" with one error line and a fresh queue
    // is used. Throws StoreOpenError if the file cannot be created, read or written.
    static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& file, std::size_t maxEvents);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Appends an event and returns its id (ids only grow, also across runs); 0 when it could not be
    // written (one error line per run of failures).
    std::int64_t Append(std::string_view time, std::string_view name, std::string_view parameters);
    // Up to `count` of the oldest events, oldest first.
    std::vector<Event> Oldest(std::size_t count) const;
    // Removes the events with these ids (ids that are gone already are passed over), all or none.
    // False, with one error line, when they could not be removed.
    bool Remove(const std::vector<std::int64_t>& ids);
    // Number of events waiting.
    std::size_t Count() const;

    const std::filesystem::path& File() const { return _file; }

private:
    using Database = SqliteDatabase;
    using Statement = SqliteStatement;

    AnalyticsQueue(std::filesystem::path file, Database database, std::size_t maxEvents, std::size_t count);
    // Opens and prepares the file; null with the reason in `problem` when it is damaged or not a
    // queue; throws for other errors.
    static Database TryOpen(const std::filesystem::path& file, std::size_t& count, std::string& problem);
    Statement Prepare(const char* sql) const;
    void DropOldest(std::size_t count);

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    Database _database;
    Statement _insert;
    Statement _selectOldest;
    Statement _delete;
    Statement _deleteOldest;
    std::size_t _maxEvents;
    std::size_t _count;
    bool _dropping = false;
    bool _appendFailing = false;
};

}  // namespace Platform
