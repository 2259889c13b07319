/*
 * Appends lines to one file on disk and begins a new file when the next line would pass the size
 * limit. Append drives the rest: it rotates if needed, opens the stream again if an earlier open
 * failed, then writes and flushes. A null _stream means the file is not open, and _size follows
 * the bytes written, so the limit is checked without asking the file system for each line. A
 * failure is logged once, until a write succeeds again.
 */
#include "platform/services/analytics_log_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace Platform {

AnalyticsLogFile::AnalyticsLogFile(std::filesystem::path file, std::size_t maxBytes)
    : _file(std::move(file)), _maxBytes(maxBytes) {
    OpenFile();
}

AnalyticsLogFile::~AnalyticsLogFile() {
    if (_stream != nullptr) {
        std::fclose(_stream);
    }
}

void AnalyticsLogFile::OpenFile() {
    // Readable too, to look at the last byte; writes still go to the end.
    _stream = std::fopen(_file.c_str(), "a+b");
    if (_stream == nullptr) {
        ReportFailure(std::string("cannot open it (") + std::strerror(errno) + ")");
        return;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(_file, error);
    _size = error ? 0 : static_cast<std::size_t>(size);
    // A run that ended in the middle of a line left it unfinished; ending it keeps the torn record
    // from swallowing the next one.
    if (_size > 0 && std::fseek(_stream, -1, SEEK_END) == 0 && std::fgetc(_stream) != '\n') {
        // An update stream needs a reposition between a read and a write, and fgetc has just read.
        std::fseek(_stream, 0, SEEK_END);
        if (std::fputc('\n', _stream) != EOF && std::fflush(_stream) == 0) {
            ++_size;
        }
    }
}

void AnalyticsLogFile::ReportFailure(const std::string& what) {
    if (!_failing) {
        Log::Error("Analytics: " + _file.string() + ": " + what + "; events are still queued for upload");
    }
    _failing = true;
}

void AnalyticsLogFile::Rotate() {
    std::fclose(_stream);
    _stream = nullptr;
    std::filesystem::path previous = _file;
    previous += ".1";
    std::error_code error;
    std::filesystem::rename(_file, previous, error);
    if (error) {
        ReportFailure("cannot rename it to " + previous.string() + " (" + error.message() + ")");
    }
    OpenFile();
}

void AnalyticsLogFile::Append(std::string_view line) {
    // The 1 is the line break. With a limit of 100 and 90 bytes written, a line of 9 still fits
    // and one of 10 rotates first. An empty file is not rotated, so a line longer than the limit
    // is written whole, and a limit of 0 turns rotation off.
    if (_stream != nullptr && _maxBytes > 0 && _size > 0 && _size + line.size() + 1 > _maxBytes) {
        Rotate();
    }
    if (_stream == nullptr) {
        OpenFile();
        if (_stream == nullptr) {
            return;
        }
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), _stream) == line.size() &&
                         std::fputc('\n', _stream) != EOF && std::fflush(_stream) == 0;
    if (!written) {
        ReportFailure(std::string("cannot write to it (") + std::strerror(errno) + ")");
        return;
    }
    _failing = false;
    _size += line.size() + 1;
}

}  // namespace Platform
