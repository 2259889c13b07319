#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace Platform {

// The local record of every analytics event: "analytics.jsonl" in the data folder, one JSON object a
// line, each line flushed as it is written. When the file passes `maxBytes` it is renamed to
// "analytics.jsonl.1" (replacing the one before) and a new file is begun, so it never grows unbounded.
class AnalyticsLogFile {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Opens `file` for appending; a file that cannot be opened is reported once and writing is skipped.
    AnalyticsLogFile(std::filesystem::path file, std::size_t maxBytes);
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    // Writes `line` and a line break. Game thread only.
    void Append(std::string_view line);

    const std::filesystem::path& File() const { return _file; }

private:
    void OpenFile();
    void Rotate();
    void ReportFailure(const std::string& what);

    std::filesystem::path _file;
    std::size_t _maxBytes;
    std::FILE* _stream = nullptr;
    std::size_t _size = 0;
    bool _failing = false;
};

}  // namespace Platform
