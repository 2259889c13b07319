/*
 * Fans each message out to the attached sinks under one process-wide mutex. Attach registers a
 * sink by address and returns a handle that detaches it when destroyed, so the sink must live at
 * least as long as its handle. The console and file sinks escape control characters before
 * writing, while the capture sink stores the message unchanged.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
};

// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string EscapeControlCharacters(std::string_view message) {
    std::string escaped;
    escaped.reserve(message.size());
    for (char c : message) {
        // Unsigned, because a plain char may be negative: UTF-8 bytes from 0x80 up would then fail
        // the test below and be escaped, with a negative index into the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            constexpr const char* HEX = "0123456789abcdef";
            escaped += "\\x";
            // The high half of the byte comes first: 0x1b gives 1 and then 11, written as "\x1b".
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0xf];
        }
    }
    return escaped;
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // Fills the caller's own struct, where gmtime would share one buffer between threads.
    gmtime_r(&seconds, &utc);
    char text[64] = {};
    // The year counts from 1900 and the month from 0, so 126 and 11 become 2026-12.
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Held while the sinks run, so a sink's Write must not log, attach or detach: the mutex is not
    // recursive. In return, once Detach is back, no call into that sink is still running.
    std::lock_guard lock(state.mutex);
    for (ILogSink* sink : state.sinks) {
        sink->Write(level, message);
    }
}

Log::SinkHandle Log::Attach(ILogSink& sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(&sink);
    return SinkHandle(&sink);
}

void Log::Detach(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Takes out one entry, so a sink attached twice stays attached until its second handle goes.
    auto found = std::find(state.sinks.begin(), state.sinks.end(), sink);
    if (found != state.sinks.end()) {
        state.sinks.erase(found);
    }
}

Log::SinkHandle::SinkHandle(ILogSink* sink) : _sink(sink) {}

Log::SinkHandle::SinkHandle(SinkHandle&& other) noexcept : _sink(other._sink) {
    other._sink = nullptr;
}

Log::SinkHandle& Log::SinkHandle::operator=(SinkHandle&& other) noexcept {
    if (this != &other) {
        // Detaches the old sink before taking the new one; the source is then emptied so that a
        // single handle detaches it.
        if (_sink != nullptr) {
            Log::Detach(_sink);
        }
        _sink = other._sink;
        other._sink = nullptr;
    }
    return *this;
}

Log::SinkHandle::~SinkHandle() {
    if (_sink != nullptr) {
        Log::Detach(_sink);
    }
}

void ConsoleLogSink::Write(LogLevel level, std::string_view message) {
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    const std::string line = EscapeControlCharacters(message);
    // The text is passed as an argument, so percent signs in it are not read as a format. Zero
    // bytes were escaped above and cannot cut it short.
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
}

FileLogSink::FileLogSink(std::string path, std::size_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {
    Open();
    // The file is opened for appending, so one left by an earlier run may already be full.
    if (_size >= _maxBytes) {
        Rotate();
    }
}

FileLogSink::~FileLogSink() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void FileLogSink::Open() {
    _file = std::fopen(_path.c_str(), "a");
    std::error_code error;
    // Appending continues an existing file, so the count starts from its present size, or from 0
    // if that cannot be read.
    const auto size = std::filesystem::file_size(_path, error);
    _size = error ? 0 : static_cast<std::size_t>(size);
}

void FileLogSink::Rotate() {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
    }
    std::error_code error;
    // A failed rename is ignored: Open then appends to the same file, and a later line past the
    // limit tries again.
    std::filesystem::rename(_path, _path + ".1", error);
    Open();
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (_file == nullptr) {
        return;
    }
    const std::string line =
        UtcTimestamp() + " " + std::string(ToString(level)) + ": " + EscapeControlCharacters(message) + "\n";
    // With a limit of 100 and 90 bytes written, a 20-byte line rotates first, while a 10-byte line
    // still fits. An empty file is not rotated, so a line longer than the limit is written whole.
    if (_size > 0 && _size + line.size() > _maxBytes) {
        Rotate();
        if (_file == nullptr) {
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);
    _size += line.size();
}

// The handle is the last member: the sink attaches once the entries exist and detaches before they
// are destroyed.
CaptureLogSink::CaptureLogSink() : _handle(Log::Attach(*this)) {}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
    _entries.push_back(Entry{level, std::string(message)});
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const {
    // An empty text is found in any message, so it matches as soon as one entry of the level
    // exists.
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

bool CaptureLogSink::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.message.find(text) != std::string::npos; });
}

int CaptureLogSink::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const Entry& entry) { return entry.level == level; }));
}

}  // namespace Platform
