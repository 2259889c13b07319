#include "platform/storage/wal_checkpointer.h"

#include <sqlite3.h>

#include "platform/core/threads.h"

namespace Platform {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, int pages) : _pages(pages) {
    if constexpr (!HAS_WORKER_THREADS) {
        return;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    _connection.reset(raw);
    KeepLogOnClose(_connection.get());
    // The log is cut back to this size once it has been copied, as on the writer's side.
    sqlite3_exec(_connection.get(), "PRAGMA journal_size_limit=32768", nullptr, nullptr, nullptr);
    _thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void WalCheckpointer::Watch(sqlite3* writer) {
    if constexpr (!HAS_WORKER_THREADS) {
        // The writer checkpoints after its own commits, passively, at the same size.
        sqlite3_wal_autocheckpoint(writer, _pages);
        return;
    }
    sqlite3_wal_hook(writer, &WalCheckpointer::OnCommit, this);
}

int WalCheckpointer::OnCommit(void* self, sqlite3* /*writer*/, const char* /*schema*/, int pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= checkpointer->_pages) {
        {
            std::lock_guard lock(checkpointer->_mutex);
            checkpointer->_due = true;
        }
        checkpointer->_wake.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    // A connection knows the database is in write-ahead logging mode only once it has read it.
    sqlite3_exec(_connection.get(), "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _due || _stopping; });
        if (_stopping) {
            return;
        }
        _due = false;
        lock.unlock();
        // A passive checkpoint never waits for the writer; what it cannot copy yet is copied next
        // time. A failure (a full disk) leaves the log as it was.
        sqlite3_wal_checkpoint_v2(_connection.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

}  // namespace Platform
