/*
 * Checks that log lines reach the sinks attached at that moment, and how the file sink writes,
 * escapes and limits them. A capture sink attaches for its own lifetime, while a file sink is
 * attached through a separate handle. The file tests write in inner scopes and read the files
 * after the sink is destroyed.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/storage_test_support.h"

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
        // Kept in a vector outside the block because the sink and its entries end with it.
        seen = capture.Entries();
    }
    Log::Error("after the sink is gone");  // must not touch the destroyed sink
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Log, FileSinkAppendsOneTimestampedLinePerEntryEscapingControlCharacters) {
    Testing::TempDirectory folder;
    const std::string path = (folder.Path() / "pantrylab.log").string();
    for (int run = 0; run < 2; ++run) {
        FileLogSink file(path);
        // Declared after the sink, so it is destroyed first and the log never holds a sink that no
        // longer exists.
        auto attached = Log::Attach(file);
        Log::Error("run " + std::to_string(run));
    }
    {
        FileLogSink file(path);
        auto attached = Log::Attach(file);
        // Written raw, the line break would start a second line that looks like a genuine entry.
        // Control characters must come out as visible escapes, while quotes and the UTF-8 bytes of
        // the last letter stay as they are.
        Log::Warning("group \"x\ninfo: forged\r\t\x1b[2J\x7f\" caf\xc3\xa9");
    }
    const std::string text = Testing::ReadFile(folder.Path() / "pantrylab.log");
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (\w+): (.*))");
    std::vector<std::string> entries;
    std::istringstream lines(text);
    for (std::string entry; std::getline(lines, entry);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(entry, match, line)) << entry;
        // The timestamp differs on every run, so only the level and the message are kept.
        entries.push_back(match[1].str() + ": " + match[2].str());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"error: run 0", "error: run 1",
                                                 R"(warning: group "x\ninfo: forged\r\t\x1b[2J\x7f" caf)"
                                                 "\xc3\xa9"}));
}

TEST(Log, FileSinkKeepsOneOlderFileOnceItGrowsPastItsLimit) {
    Testing::TempDirectory folder;
    const std::filesystem::path path = folder.Path() / "pantrylab.log";
    const std::string entry(100, 'x');
    {
        FileLogSink file(path.string(), 1000);
        auto attached = Log::Attach(file);
        // Each line takes about 133 bytes, so seven fit under the limit of 1000. The 25 lines need
        // over 3300 bytes, more than the current and the older file hold together, so the first
        // ones must be dropped.
        for (int i = 0; i < 25; ++i) {
            Log::Info(std::to_string(i) + entry);
        }
    }
    const auto older = std::filesystem::path(path.string() + ".1");
    EXPECT_LE(std::filesystem::file_size(path), 1000u);
    EXPECT_LE(std::filesystem::file_size(older), 1000u);
    EXPECT_NE(Testing::ReadFile(path).find("info: 24x"), std::string::npos);
    // The prefix and the x after the digit pin down entry 0; "0x" alone would also match entries
    // 10 and 20.
    EXPECT_EQ(Testing::ReadFile(older).find("info: 0x"), std::string::npos);  // the oldest are gone
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".2"));

    // A file already past the limit is set aside when a run opens it.
    Testing::WriteFile(path, std::string(2000, 'o'));
    {
        FileLogSink file(path.string(), 1000);
        auto attached = Log::Attach(file);
        Log::Info("fresh");
    }
    // The oversized file is moved whole and replaces the earlier older file, so that one may
    // exceed the limit.
    EXPECT_EQ(std::filesystem::file_size(older), 2000u);
    EXPECT_NE(Testing::ReadFile(path).find("info: fresh"), std::string::npos);
}

}  // namespace
}  // namespace Platform
