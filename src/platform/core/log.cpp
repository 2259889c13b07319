#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
};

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
    std::fprintf(stream, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stream);
}

FileLogSink::FileLogSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (_file == nullptr) {
        return;
    }
    std::string_view name = ToString(level);
    std::fprintf(_file, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(_file);
}

CaptureLogSink::CaptureLogSink() : _handle(Log::Attach(*this)) {}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
    _entries.push_back(Entry{level, std::string(message)});
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const {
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
