#include "platform/services/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform {

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return reason;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        ::unlink(temporary.c_str());
        return error.message();
    }
    return {};
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem,
                   bool& missing) {
    std::error_code error;
    missing = !std::filesystem::exists(file, error);
    if (missing) {
        problem = "missing";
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
