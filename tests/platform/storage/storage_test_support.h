#pragma once

#include <sqlite3.h>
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
