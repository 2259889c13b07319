#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<int> counter{0};
        std::random_device random;
        _path = std::filesystem::temp_directory_path() /
                ("pantrylab-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Names of the files directly inside, sorted.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small file system of its own (tmpfs of `kilobytes`), mounted on a fresh folder while it lives, to
// see what the game does when the device is full or read-only. Mounting needs privileges: check
// Mounted() and skip the test otherwise.
class TinyFileSystem {
public:
    explicit TinyFileSystem(int kilobytes) {
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        _mounted = ::mount("tmpfs", _folder.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        _options = options;
    }
    ~TinyFileSystem() {
        if (_mounted) {
            ::umount2(_folder.Path().c_str(), MNT_DETACH);
        }
    }
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    bool Mounted() const { return _mounted; }
    const std::filesystem::path& Path() const { return _folder.Path(); }
    // Makes the file system read-only (or writable again); false when that is refused.
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", _folder.Path().c_str(), "tmpfs", flags, _options.c_str()) == 0;
    }
    // Fills what is left of the device with one file, "filler"; FreeFiller gives the room back.
    void Fill() const {
        std::ofstream out(Path() / "filler", std::ios::binary | std::ios::trunc);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            out.flush();
        }
    }
    void FreeFiller() const { std::filesystem::remove(Path() / "filler"); }

private:
    TempDirectory _folder;
    std::string _options;
    bool _mounted = false;
};

// While it lives, no file of this process can grow past `bytes` (writes beyond it fail with EFBIG, as
// writes on a full disk fail), which needs no privileges. Not for tests that run threads of their own
// writing files they must not lose.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        // Without this the kernel ends the process at the first write past the limit.
        _previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _previous;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            throw std::runtime_error("cannot limit the file size");
        }
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        ::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    sighandler_t _previousHandler = SIG_DFL;
};

// A plain SQLite connection of its own, to see the file as another program would.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &_database) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + file.string());
        }
    }
    ~RawDatabase() { sqlite3_close(_database); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs SQL; returns SQLite's result code.
    int Exec(const std::string& sql) {
        return sqlite3_exec(_database, sql.c_str(), nullptr, nullptr, nullptr);
    }

    // The stored keys, sorted.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_database, "SELECT key FROM prefs ORDER BY key", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
        return keys;
    }

private:
    sqlite3* _database = nullptr;
};

}  // namespace Platform::Testing
