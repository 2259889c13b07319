#pragma once

#include <filesystem>

#include "platform/core/log.h"

// The log of one run: every line goes to `console` and to the data folder's "pantrylab.log", which
// starts the run with a header line (the game's version, the time, the data folder). Attached for as
// long as the object lives.
class RunLog {
public:
    static constexpr const char* FILE_NAME = "pantrylab.log";

    RunLog(const std::filesystem::path& dataDir, Platform::ILogSink& console);
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

private:
    Platform::FileLogSink _file;
    Platform::Log::SinkHandle _consoleAttached;
    Platform::Log::SinkHandle _fileAttached;
};
