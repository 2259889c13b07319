#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// Text of a level as it appears in a log line ("info", "warning", "error").
std::string_view ToString(LogLevel level);

// `message` with every control character written out ("\n", "\r", "\t", "\x1b"), so that one entry is
// one line whatever text it carries (a remote value, a file name).
std::string EscapeControlCharacters(std::string_view message);

// The UTC time now as "2026-12-25T02:21:42.123Z".
std::string UtcTimestamp();

// Receives every line written through Log.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The process-wide log: plain text lines at three levels, fanned out to the attached sinks.
// Game-thread code and platform workers may both write; sinks are called under a lock.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Attaches a sink for as long as the returned handle lives.
    class SinkHandle {
    public:
        SinkHandle() = default;
        explicit SinkHandle(ILogSink* sink);
        SinkHandle(SinkHandle&& other) noexcept;
        SinkHandle& operator=(SinkHandle&& other) noexcept;
        SinkHandle(const SinkHandle&) = delete;
        SinkHandle& operator=(const SinkHandle&) = delete;
        ~SinkHandle();

    private:
        ILogSink* _sink = nullptr;
    };
    [[nodiscard]] static SinkHandle Attach(ILogSink& sink);

private:
    static void Detach(ILogSink* sink);
};

// Writes lines to standard error (warnings and errors) and standard output (information), with their
// control characters escaped.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends "<UTC time> <level>: <message>" lines to a file, control characters escaped; the file is
// opened once and flushed per line, so a crash keeps everything written before it. Once the file would
// grow past `maxBytes`, it is renamed to "<path>.1" (replacing the older one) and a fresh file started.
class FileLogSink final : public ILogSink {
public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 4 * 1024 * 1024;

    explicit FileLogSink(std::string path, std::size_t maxBytes = DEFAULT_MAX_BYTES);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    void Open();
    void Rotate();

    std::string _path;
    std::size_t _maxBytes;
    std::size_t _size = 0;
    std::FILE* _file = nullptr;
};

// Keeps every line in memory; tests read what was logged and attach it for the test's duration.
class CaptureLogSink final : public ILogSink {
public:
    struct Entry {
        LogLevel level = LogLevel::Info;
        std::string message;
    };

    CaptureLogSink();
    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // Whether some line of the given level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    Log::SinkHandle _handle;
};

}  // namespace Platform
