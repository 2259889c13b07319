#include "platform/services/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform {

namespace {

// Makes the folder's entries (a rename into it) permanent. File systems that cannot sync a folder
// say EINVAL; they make renames permanent by themselves.
std::string SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const std::string reason = synced ? std::string() : std::strerror(errno);
    ::close(descriptor);
    return reason;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    // A folder left under the temporary name (by hand, or by a tool) would block every save.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temporary, error))) {
        std::filesystem::remove_all(temporary, error);
        if (error) {
            return "cannot remove the folder " + temporary.string() + " in the way (" + error.message() + ")";
        }
    }
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::string reason = std::strerror(errno);
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return reason;
        }
        written += static_cast<std::size_t>(count);
    }
    // The contents reach the disk before the new name does, so a power cut leaves the old file or the
    // new one, never an empty one.
    if (::fsync(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return reason;
    }
    if (::close(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return reason;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        ::unlink(temporary.c_str());
        return error.message();
    }
    const std::string folderProblem = SyncFolder(file.parent_path());
    return folderProblem.empty() ? std::string()
                                 : "written, but its folder could not be synced (" + folderProblem + ")";
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem, bool& missing,
                   std::uintmax_t maxBytes) {
    std::error_code error;
    missing = !std::filesystem::exists(file, error);
    if (missing) {
        problem = "missing";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > maxBytes) {
        problem = "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        problem = "cannot be read";
        return false;
    }
    bytes = text.str();
    return true;
}

}  // namespace Platform
