#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {
namespace {

TEST(Log, CaptureSinkSeesLinesOnlyWhileAttached) {
    std::vector<CaptureLogSink::Entry> seen;
    {
        CaptureLogSink capture;
        Log::Warning("Loader: missing file");
        Log::Info("hello");
        EXPECT_TRUE(capture.Contains("missing file", LogLevel::Warning));
        EXPECT_FALSE(capture.Contains("missing file", LogLevel::Error));
        EXPECT_EQ(capture.Count(LogLevel::Info), 1);
        seen = capture.Entries();
    }
    Log::Error("after the sink is gone");  // must not touch the destroyed sink
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Log, FileSinkAppendsOneLinePerEntryWithItsLevel) {
    auto path = std::filesystem::temp_directory_path() / "pantrylab_log_test.log";
    std::filesystem::remove(path);
    for (int run = 0; run < 2; ++run) {
        FileLogSink file(path.string());
        auto attached = Log::Attach(file);
        Log::Error("run " + std::to_string(run));
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "error: run 0\nerror: run 1\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace Platform
