/*
 * Recognises SQLite's damage codes and renames a damaged database, together with its journals, to
 * a name that is still free. The name is settled before anything moves, then the main file goes
 * first and its journals follow under the same new name.
 */
#include "platform/storage/damaged_database.h"

#include <sqlite3.h>

#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace Platform {
namespace {

// SQLite keeps a database's journal next to it: it moves with the file, so the damaged copy stays a
// complete pair for anyone who wants to inspect it.
constexpr std::string_view JOURNAL_SUFFIXES[] = {"-wal", "-journal"};

std::string DamageTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::filesystem::path Suffixed(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// The journal names count as well, because a rename can replace an existing file and so destroy an
// earlier damaged copy.
bool TargetTaken(const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        return true;
    }
    for (std::string_view suffix : JOURNAL_SUFFIXES) {
        if (std::filesystem::exists(Suffixed(target, suffix), error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsDatabaseDamage(int sqliteCode) {
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::filesystem::path MoveDamagedDatabaseAside(const std::filesystem::path& file) {
    const std::filesystem::path base = Suffixed(file, ".corrupt-" + DamageTimeStamp());
    std::filesystem::path target = base;
    for (int copy = 2; TargetTaken(target); ++copy) {
        // Built from `base`, not the last target, so the third try ends in "-3", not "-2-3".
        target = Suffixed(base, "-" + std::to_string(copy));
    }
    // Throws on failure, before any journal has been touched.
    std::filesystem::rename(file, target);
    for (std::string_view suffix : JOURNAL_SUFFIXES) {
        const std::filesystem::path journal = Suffixed(file, suffix);
        std::error_code error;
        if (std::filesystem::exists(journal, error)) {
            std::filesystem::rename(journal, Suffixed(target, suffix));
        }
    }
    std::error_code ignored;
    std::filesystem::remove(Suffixed(file, "-shm"), ignored);
    return target;
}

}  // namespace Platform
