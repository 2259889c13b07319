#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/storage/sqlite_handles.h"

namespace Platform {

// Copies a database's write-ahead log into the database file on a thread of its own, with a connection
// of its own, once the log has grown past `pages`: the disk syncs that a checkpoint needs never stall
// the thread that writes. Once a checkpoint has caught up, the writer's next commit starts the log
// again from its beginning and cuts the file back to the writer's journal_size_limit, so the log stays
// small at the game's pace; a burst of commits faster than the disk only grows it until the burst ends.
// Where there are no worker threads (the browser), the writer checkpoints after its own commits instead.
class WalCheckpointer {
public:
    // Opens its connection to `file` (which the writer has open in write-ahead logging mode) and starts
    // its thread, where worker threads are available.
    WalCheckpointer(const std::filesystem::path& file, int pages);
    // Stops the thread; a checkpoint under way ends first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Follows the commits of the writer's connection in place of its automatic checkpoints. The
    // checkpointer must outlive every commit on `writer`.
    void Watch(sqlite3* writer);

private:
    static int OnCommit(void* self, sqlite3* writer, const char* schema, int pages);
    void Run();

    SqliteDatabase _connection;
    int _pages;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _due = false;
    bool _stopping = false;
    // Started last, stopped first.
    std::thread _thread;
};

}  // namespace Platform
