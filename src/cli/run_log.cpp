#include "cli/run_log.h"

#include <string>

#include "app/game_application.h"

RunLog::RunLog(const std::filesystem::path& dataDir, Platform::ILogSink& console)
    : _file((dataDir / FILE_NAME).string()) {
    // The header reaches the file only: it marks where a run begins when the file is read later.
    _file.Write(Platform::LogLevel::Info, std::string("Pantry Lab ") +
                                              Game::GameApplication::APPLICATION_VERSION + ": run started " +
                                              Platform::UtcTimestamp() + ", data folder " + dataDir.string());
    _consoleAttached = Platform::Log::Attach(console);
    _fileAttached = Platform::Log::Attach(_file);
}
