/*
 * Runs the analytics service against a temporary folder and a loopback collector, and checks what
 * happens to an event from the call to the upload. An event goes to a readable log file and to a
 * queue, from which a worker thread sends batches and removes what was taken. Many tests end one
 * service in an inner block and then look at its files, its log messages or a second service,
 * because destroying it stops the worker and closes the queue. The last test drives the queue
 * directly, without a service.
 */
#include "platform/services/queued_analytics_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics_record.h"
#include "platform/services/loopback_http_server.h"
#include "platform/services/service_config_error.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::LoopbackHttpServer;
using Testing::ReadFile;
using Testing::TempDirectory;
using Testing::WaitFor;
using Testing::WriteFile;

// A line break at the end adds no empty entry, while a last line without one still counts. The
// test with the torn line depends on both.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A collector that refuses the first `failures` uploads with 503 and keeps the events of the rest.
class Collector {
public:
    explicit Collector(int failures) : _failuresLeft(failures) {}

    // Called on the server's threads. A refused upload is neither parsed nor recorded, so the
    // lists hold only what was accepted and a retried event appears once.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        if (_failuresLeft > 0) {
            --_failuresLeft;
            response.status = 503;
            return;
        }
        const nlohmann::json body = nlohmann::json::parse(request.body);
        // The size of each accepted upload is kept apart from the names, so a test can check how
        // events were grouped as well as their order.
        _batches.push_back(body.at("events").size());
        for (const nlohmann::json& event : body.at("events")) {
            _events.push_back(event.at("event").get<std::string>());
        }
        response.status = 200;
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<std::size_t> Batches() const {
        std::lock_guard lock(_mutex);
        return _batches;
    }

private:
    mutable std::mutex _mutex;
    int _failuresLeft;
    std::vector<std::string> _events;
    std::vector<std::size_t> _batches;
};

struct QueuedAnalyticsServiceFixture : ::testing::Test {
    TempDirectory directory;
    Clock clock;

    QueuedAnalyticsServiceFixture() {
        // 2025-03-01 12:00:00.250 UTC.
        clock.SetWallClock([] { return Clock::TimePoint(std::chrono::milliseconds(1740830400250)); });
    }

    // Without a URL nothing is uploaded and the events stay queued, which keeps the counts steady
    // for tests that are not about sending. With one, sending starts at once and retries wait
    // between 5 and 40 ms.
    AnalyticsServiceConfig Config(const std::string& url = "") {
        AnalyticsServiceConfig config;
        config.dataDirectory = directory.Path();
        config.collectorUrl = url;
        config.uploadDelay = std::chrono::milliseconds(0);
        config.firstRetryDelay = std::chrono::milliseconds(5);
        config.maxRetryDelay = std::chrono::milliseconds(40);
        return config;
    }

    // Reads the file anew on each call, so it shows what has been written so far, even while a
    // service is running.
    std::string EventLog() const { return ReadFile(directory.Path() / AnalyticsLogFile::FILE_NAME); }
};

TEST_F(QueuedAnalyticsServiceFixture, EveryEventIsWrittenToTheEventLogWithItsParametersInOrder) {
    QueuedAnalyticsService service(Config(), clock);
    service.CustomEvent("Level_start", {{"level_num", 3}, {"mode", "level_general"}, {"attempt", 2}});
    // 0.1f must come out as 0.1: widened to double it would print as 0.10000000149011612. "time"
    // stands before "level_num" here to show that the order of the call is kept and not sorted.
    service.CustomEvent("Level_finish", {{"time", 0.1f}, {"level_num", 3}});
    service.CustomEvent("Retentionsd_0_day");

    // The service is still alive, so each line must have reached the file by the time CustomEvent
    // returned.
    EXPECT_EQ(
        Lines(EventLog()),
        (std::vector<std::string>{
            R"({"id":1,"time":"2025-03-01T12:00:00.250Z","event":"Level_start","params":{"level_num":3,"mode":"level_general","attempt":2}})",
            R"({"id":2,"time":"2025-03-01T12:00:00.250Z","event":"Level_finish","params":{"time":0.1,"level_num":3}})",
            R"({"id":3,"time":"2025-03-01T12:00:00.250Z","event":"Retentionsd_0_day","params":{}})",
        }));
    EXPECT_EQ(service.QueuedCount(), 3u);
}

TEST_F(QueuedAnalyticsServiceFixture, AFloatThatIsNotFiniteIsRecordedAsNullWithAWarning) {
    QueuedAnalyticsService service(Config(), clock);
    CaptureLogSink log;
    // JSON has no notation for infinity, so writing the value as it is would make the line
    // unreadable.
    service.CustomEvent("Level_finish", {{"time", std::numeric_limits<float>::infinity()}});
    EXPECT_NE(EventLog().find(R"("params":{"time":null})"), std::string::npos);
    EXPECT_TRUE(log.Contains("\"time\" of \"Level_finish\" is not a finite number", LogLevel::Warning));
}

TEST_F(QueuedAnalyticsServiceFixture, EventsQueuedWithoutACollectorAreUploadedByTheNextRunInBatches) {
    AnalyticsServiceConfig offline = Config();
    {
        // Ends before the collector exists, so the events can only reach the next service through
        // the queue file.
        QueuedAnalyticsService service(offline, clock);
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            service.CustomEvent(name);
        }
    }
    Collector collector(0);
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    AnalyticsServiceConfig online = Config(server.Url("/collect"));
    // Five events in batches of two give sizes 2, 2 and 1, oldest first.
    online.batchSize = 2;
    QueuedAnalyticsService service(online, clock);
    ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; }));
    EXPECT_EQ(collector.Events(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(collector.Batches(), (std::vector<std::size_t>{2, 2, 1}));
}

TEST_F(QueuedAnalyticsServiceFixture, AFailedUploadIsRetriedWithBackOffUntilTheCollectorTakesIt) {
    // Three refusals and then an acceptance: four requests, three failures and the event recorded
    // once.
    Collector collector(3);
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    // Declared outside the block so that it outlives the service and catches messages up to the
    // end of its worker.
    CaptureLogSink log;
    {
        QueuedAnalyticsService service(Config(server.Url("/collect")), clock);
        service.CustomEvent("Interstitial_show", {{"count", 1}, {"placement", "Interstitial_after_result"}});
        ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; }));
        EXPECT_EQ(service.Uploader()->Failures(), 3u);
    }
    // The uploader has stopped, so the log is read without racing its thread.
    EXPECT_EQ(collector.Events(), (std::vector<std::string>{"Interstitial_show"}));
    EXPECT_EQ(server.Requests(), 4);
    // Only the first failure of a run of failures is logged, and the recovery once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("(HTTP 503); they stay queued", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("work again", LogLevel::Info));
}

TEST_F(QueuedAnalyticsServiceFixture, StoppingDuringFailuresKeepsTheEventsForTheNextRun) {
    // More refusals than the test can use up, so no upload gets through however long it runs.
    Collector refusing(1'000'000);
    {
        LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
            refusing.Handle(request, response);
        });
        // Declared after the server and so destroyed before it: the worker is stopped while the
        // collector is still answering with 503.
        QueuedAnalyticsService service(Config(server.Url("/collect")), clock);
        service.CustomEvent("Level_start");
        // Waiting for a second failure shows that the service is already retrying when it is
        // stopped.
        ASSERT_TRUE(WaitFor([&] { return service.Uploader()->Failures() >= 2; }));
    }
    // Has no collector, so the count shows what was left in the file and no upload can change it.
    QueuedAnalyticsService nextRun(Config(), clock);
    EXPECT_EQ(nextRun.QueuedCount(), 1u);
}

TEST_F(QueuedAnalyticsServiceFixture, AFullQueueDropsTheOldestEventsWithOneWarning) {
    AnalyticsServiceConfig config = Config();
    config.maxQueuedEvents = 3;
    CaptureLogSink log;
    {
        // With room for three, the events "4" and "5" each push out the oldest one. That is two
        // drops but a single warning.
        QueuedAnalyticsService service(config, clock);
        for (const char* name : {"1", "2", "3", "4", "5"}) {
            service.CustomEvent(name);
        }
        EXPECT_EQ(service.QueuedCount(), 3u);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("the upload queue is full (3 events)"));

    // Opened only after the service has closed the file, and with the same limit. Asking for ten
    // events returns just the three that are there.
    std::unique_ptr<AnalyticsQueue> queue =
        AnalyticsQueue::Open(directory.Path() / AnalyticsQueue::FILE_NAME, 3);
    std::vector<std::string> kept;
    for (const AnalyticsQueue::Event& event : queue->Oldest(10)) {
        kept.push_back(event.name);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"3", "4", "5"}));
    // The event log keeps everything.
    EXPECT_EQ(Lines(EventLog()).size(), 5u);
}

TEST_F(QueuedAnalyticsServiceFixture, ADamagedQueueFileIsMovedAsideAndAFreshOneUsed) {
    // A run of "x" has no SQLite header, so the file cannot be read as a database.
    WriteFile(directory.Path() / AnalyticsQueue::FILE_NAME, std::string(4096, 'x'));
    CaptureLogSink log;
    QueuedAnalyticsService service(Config(), clock);
    service.CustomEvent("Level_start");
    EXPECT_EQ(service.QueuedCount(), 1u);
    EXPECT_TRUE(log.Contains("is not a usable event queue", LogLevel::Error));
    bool movedAside = false;
    // Only the start of the name is compared, because what follows the prefix is not fixed here.
    for (const std::string& name : directory.FileNames()) {
        movedAside = movedAside || name.starts_with("analytics.db.corrupt-");
    }
    EXPECT_TRUE(movedAside);
}

TEST_F(QueuedAnalyticsServiceFixture, TheEventLogIsRotatedWhenItGrowsPastItsLimit) {
    AnalyticsServiceConfig config = Config();
    // A line of this test takes 90 bytes with its line break. Two lines make 180 and fit; a third
    // would make 270, so exactly one rotation is needed.
    config.maxLogFileBytes = 200;
    QueuedAnalyticsService service(config, clock);
    for (int i = 0; i < 3; ++i) {
        service.CustomEvent("Level_start", {{"level_num", i}});
    }
    std::filesystem::path rotated = directory.Path() / AnalyticsLogFile::FILE_NAME;
    // Appends to the file name itself; the "/" operator would name an entry inside a folder.
    rotated += ".1";
    // Counting both files together shows that the rotation lost no event, wherever it split them.
    EXPECT_EQ(Lines(ReadFile(rotated)).size() + Lines(EventLog()).size(), 3u);
    EXPECT_LE(std::filesystem::file_size(directory.Path() / AnalyticsLogFile::FILE_NAME), 200u);
}

TEST_F(QueuedAnalyticsServiceFixture, BadSettingsAreRefusedWithAMessage) {
    // Plain http is refused for a host that is not the local machine; the loopback URLs of the
    // other tests are accepted.
    AnalyticsServiceConfig plainHttp = Config("http://collector.example.com/collect");
    AnalyticsServiceConfig noBatch = Config();
    noBatch.batchSize = 0;
    for (const AnalyticsServiceConfig& config : {plainHttp, noBatch}) {
        EXPECT_THROW(QueuedAnalyticsService(config, clock), ServiceConfigError);
    }
}

TEST_F(QueuedAnalyticsServiceFixture, ALineTornByACrashDoesNotSwallowTheNextEvent) {
    // Ends in the middle of a string and without a line break, so simply appending would join the
    // next event to it and make both unreadable.
    const std::string torn = R"({"id":7,"time":"2025-03-01T11:59:59.000Z","event":"Level_st)";
    WriteFile(directory.Path() / AnalyticsLogFile::FILE_NAME, torn);
    {
        QueuedAnalyticsService service(Config(), clock);
        service.CustomEvent("Level_start");
    }
    const std::vector<std::string> lines = Lines(EventLog());
    ASSERT_EQ(lines.size(), 2u);
    // The torn text is left as it was, and the new event starts on a line of its own that parses.
    EXPECT_EQ(lines[0], torn);
    EXPECT_EQ(nlohmann::json::parse(lines[1]).at("event"), "Level_start");
}

TEST_F(QueuedAnalyticsServiceFixture, AQueueFileThatCannotBeOpenedKeepsEventsInMemoryAndStillUploads) {
    // A folder with the queue's name stands in the way, so SQLite cannot open a file there.
    std::filesystem::create_directories(directory.Path() / AnalyticsQueue::FILE_NAME);
    Collector collector(0);
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    CaptureLogSink log;
    QueuedAnalyticsService service(Config(server.Url("/collect")), clock);
    service.CustomEvent("Level_start");
    service.CustomEvent("Level_finish");
    // Waits on what the collector received, since that shows the events arrived and did not just
    // leave the queue.
    ASSERT_TRUE(WaitFor([&] { return collector.Events().size() == 2; }));
    EXPECT_EQ(collector.Events(), (std::vector<std::string>{"Level_start", "Level_finish"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("kept in memory", LogLevel::Warning));
    // This must not be treated like the damaged file, which is reported as an error and moved
    // aside.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Lines(EventLog()).size(), 2u);
}

TEST(AnalyticsQueue, EventsTheFileCannotTakeWaitInMemoryAfterTheStoredOnes) {
    TempDirectory directory;
    std::unique_ptr<AnalyticsQueue> queue =
        AnalyticsQueue::Open(directory.Path() / AnalyticsQueue::FILE_NAME, 10);
    const std::int64_t stored = queue->Append("2025-03-01T12:00:00.000Z", "stored", "{}");
    CaptureLogSink log;
    std::int64_t kept = 0;
    {
        // While this object lives, the queue file cannot take new events; the inner block lifts
        // the limit again before the checks.
        Testing::FileSizeLimit full(0);
        for (int event = 0; event < 3; ++event) {
            kept = queue->Append("2025-03-01T12:00:01.000Z", "kept", "{}");
        }
    }
    // Three events could not be stored, but only the first is reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Ids given in memory continue after the stored ones, so sorting by id still gives the order
    // in which the events came.
    EXPECT_GT(kept, stored);
    // The total covers both places: one event in the file and three in memory.
    EXPECT_EQ(queue->Count(), 4u);
    EXPECT_EQ(queue->InMemoryCount(), 3u);
    std::vector<std::int64_t> ids;
    std::vector<std::string> names;
    for (const AnalyticsQueue::Event& event : queue->Oldest(10)) {
        ids.push_back(event.id);
        names.push_back(event.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"stored", "kept", "kept", "kept"}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // The list mixes ids from the file and from memory, and one call has to remove both kinds.
    EXPECT_TRUE(queue->Remove(ids));
    EXPECT_EQ(queue->Count(), 0u);

    // The limit is gone, so this event goes into the file again. If it stayed in memory, the
    // message checked at the end would speak of two events.
    queue->Append("2025-03-01T12:00:02.000Z", "stored again", "{}");
    {
        Testing::FileSizeLimit full(0);
        queue->Append("2025-03-01T12:00:03.000Z", "lost", "{}");
    }
    // Destroying the queue is what reports events that exist only in memory, so it is done here,
    // while the log is still listening.
    queue.reset();
    EXPECT_TRUE(log.Contains("1 event that could not be stored", LogLevel::Warning));
}

}  // namespace
}  // namespace Platform
