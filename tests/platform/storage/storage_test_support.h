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
#include <mutex>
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

// While it lives, every SQLite connection opened goes through this file system, which notes each write
// and each sync to the disk, by file name, in order (any thread).
class DiskOperationLog {
public:
    DiskOperationLog() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "pantrylab-disk-log";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~DiskOperationLog() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
    }
    DiskOperationLog(const DiskOperationLog&) = delete;
    DiskOperationLog& operator=(const DiskOperationLog&) = delete;

    // "write NAME" and "sync NAME" lines, NAME being the file's name without its folder.
    std::vector<std::string> Operations() const {
        std::lock_guard lock(_mutex);
        return _operations;
    }

private:
    struct File {
        sqlite3_file base;
        DiskOperationLog* log;
        std::string* name;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    void Note(const char* what, const std::string& name) {
        std::lock_guard lock(_mutex);
        _operations.push_back(std::string(what) + " " + name);
    }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<DiskOperationLog*>(vfs->pAppData);
        File& wrapped = Of(file);
        wrapped.log = self;
        wrapped.name =
            new std::string(name != nullptr ? std::filesystem::path(name).filename().string() : "");
        const int code = self->_real->xOpen(self->_real, name, wrapped.Real(), flags, outFlags);
        wrapped.base.pMethods = wrapped.Real()->pMethods != nullptr ? &METHODS : nullptr;
        if (wrapped.base.pMethods == nullptr) {
            delete wrapped.name;
        }
        return code;
    }
    static int Close(sqlite3_file* file) {
        const int code = RealMethods(file).xClose(Real(file));
        delete Of(file).name;
        return code;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        Of(file).log->Note("write", *Of(file).name);
        return RealMethods(file).xWrite(Real(file), data, amount, offset);
    }
    static int Sync(sqlite3_file* file, int flags) {
        Of(file).log->Note("sync", *Of(file).name);
        return RealMethods(file).xSync(Real(file), flags);
    }
    // The rest goes straight to the real file.
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).Real(); }
    static const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *Real(file)->pMethods; }
    static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        return RealMethods(file).xRead(Real(file), data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        return RealMethods(file).xTruncate(Real(file), size);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return RealMethods(file).xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) { return RealMethods(file).xLock(Real(file), level); }
    static int Unlock(sqlite3_file* file, int level) { return RealMethods(file).xUnlock(Real(file), level); }
    static int CheckReservedLock(sqlite3_file* file, int* reserved) {
        return RealMethods(file).xCheckReservedLock(Real(file), reserved);
    }
    static int FileControl(sqlite3_file* file, int operation, void* argument) {
        return RealMethods(file).xFileControl(Real(file), operation, argument);
    }
    static int SectorSize(sqlite3_file* file) { return RealMethods(file).xSectorSize(Real(file)); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return RealMethods(file).xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
        return RealMethods(file).xShmMap(Real(file), region, size, extend, memory);
    }
    static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
        return RealMethods(file).xShmLock(Real(file), offset, count, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { RealMethods(file).xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int remove) {
        return RealMethods(file).xShmUnmap(Real(file), remove);
    }

    // Version 2: no memory-mapped reads, so every read goes through Read.
    static constexpr sqlite3_io_methods METHODS = {2,
                                                   &Close,
                                                   &Read,
                                                   &Write,
                                                   &Truncate,
                                                   &Sync,
                                                   &FileSize,
                                                   &Lock,
                                                   &Unlock,
                                                   &CheckReservedLock,
                                                   &FileControl,
                                                   &SectorSize,
                                                   &DeviceCharacteristics,
                                                   &ShmMap,
                                                   &ShmLock,
                                                   &ShmBarrier,
                                                   &ShmUnmap,
                                                   nullptr,
                                                   nullptr};

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    mutable std::mutex _mutex;
    std::vector<std::string> _operations;
};

}  // namespace Platform::Testing
