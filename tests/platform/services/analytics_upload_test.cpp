// What the uploader sends and how it treats the answers: permanent rejections, stored parameters that
// are not JSON, the ClickHouse rows and the install id that keys them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/loopback_http_server.h"
#include "platform/services/queued_analytics_service.h"
#include "platform/services/service_config_error.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::LoopbackHttpServer;
using Testing::TempDirectory;
using Testing::WaitFor;

// Answers the first upload with `firstStatus` and `firstBody`, every later one with 200, and keeps
// what every upload carried.
class ScriptedCollector {
public:
    ScriptedCollector(int firstStatus, std::string firstBody)
        : _firstStatus(firstStatus), _firstBody(std::move(firstBody)) {}

    // Runs on the server's threads while the test thread may be reading, so everything happens
    // under the lock. The body is stored before the size check, so the first upload sees a size of
    // 1 and gets the scripted answer; a second sees 2 and gets 200.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        _bodies.push_back(request.body);
        _targets.push_back(request.target);
        if (_bodies.size() == 1) {
            response.status = _firstStatus;
            response.set_content(_firstBody, "text/plain");
            return;
        }
        response.status = 200;
    }
    // Returns a copy made under the lock, so the caller can inspect it while further uploads
    // arrive.
    std::vector<std::string> Bodies() const {
        std::lock_guard lock(_mutex);
        return _bodies;
    }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(_mutex);
        return _targets;
    }

private:
    // Mutable so that the const getters can lock it too.
    mutable std::mutex _mutex;
    int _firstStatus;
    std::string _firstBody;
    std::vector<std::string> _bodies;
    std::vector<std::string> _targets;
};

// Splits a body with one JSON object per line into its rows. A newline at the end adds no extra
// row, but a blank line in between makes parse throw and so fails the test.
std::vector<nlohmann::json> Rows(const std::string& body) {
    std::vector<nlohmann::json> rows;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) {
        rows.push_back(nlohmann::json::parse(line));
    }
    return rows;
}

struct AnalyticsUploadFixture : ::testing::Test {
    TempDirectory directory;
    Clock clock;

    AnalyticsUploadFixture() {
        // 2025-03-01 12:00:00.250 UTC.
        clock.SetWallClock([] { return Clock::TimePoint(std::chrono::milliseconds(1740830400250)); });
    }

    // One event per batch makes the number of uploads equal the number of events sent, which the
    // tests count. Delays of a few milliseconds let a retry happen well within the limit of
    // WaitFor.
    AnalyticsServiceConfig Config(const std::string& url, AnalyticsServiceConfig::Format format) {
        AnalyticsServiceConfig config;
        config.dataDirectory = directory.Path();
        config.collectorUrl = url;
        config.format = format;
        config.batchSize = 1;
        config.uploadDelay = std::chrono::milliseconds(0);
        config.firstRetryDelay = std::chrono::milliseconds(5);
        config.maxRetryDelay = std::chrono::milliseconds(20);
        return config;
    }

    // Queues two events while offline, so that they go in two batches of one once online.
    void QueueTwoEvents() {
        // The empty URL leaves the events in the queue file. The service is destroyed when this
        // method returns, so the next one can open the same file with both events in it.
        QueuedAnalyticsService offline(Config("", AnalyticsServiceConfig::Format::Collector), clock);
        // The two events differ on purpose: the second has no "mode" or "attempt", which shows
        // what a row holds for a parameter its event lacks.
        offline.CustomEvent("Level_start", {{"level_num", 4}, {"mode", "level_general"}, {"attempt", 2}});
        offline.CustomEvent("Level_finish", {{"level_num", 4}, {"time", 12.5f}});
    }

    // Changes the queue file through a connection of its own, at a moment when no service is using
    // it. A failed ASSERT leaves only this method, not the test that called it.
    void Execute(const std::string& sql) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((directory.Path() / AnalyticsQueue::FILE_NAME).c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }
};

TEST_F(AnalyticsUploadFixture, APermanentRejectionDropsItsBatchAndLaterBatchesStillGo) {
    using Format = AnalyticsServiceConfig::Format;
    // One scripted first answer, and whether it should cost the batch its place in the queue.
    struct Case {
        Format format;
        int status;
        std::string body;
        bool dropped;
    };
    // The line break after "x" matters: the log check at the end of the loop expects the quoted
    // text to stop there, without the "e.what()" that follows.
    const std::string parseError =
        "Code: 27, e.displayText() = DB::Exception: Cannot parse input: expected \" before: x\n, e.what()";
    const std::string missingTable =
        "Code: 60, e.displayText() = DB::Exception: Table pantrylab.events doesn't exist.";
    // The status alone does not decide: 400 and 413 drop the batch while 408, 429 and 503 keep it,
    // and for ClickHouse a 500 can drop while a 404 or 401 keeps.
    const std::vector<Case> cases = {
        {Format::Collector, 400, "bad batch", true},
        {Format::Collector, 413, "", true},
        {Format::Collector, 408, "", false},
        {Format::Collector, 429, "", false},
        {Format::Collector, 503, "", false},
        // ClickHouse answers some input it cannot read with a 500; its error code tells.
        {Format::ClickHouse, 500, parseError, true},
        {Format::ClickHouse, 404, missingTable, false},
        {Format::ClickHouse, 401, "Code: 192, e.displayText() = DB::Exception: Unknown user game", false},
        {Format::ClickHouse, 400, "Code: 62, e.displayText() = DB::Exception: Syntax error", true},
        {Format::ClickHouse, 503, "", false},
    };
    // Each case starts from a deleted queue file with two new events and its own collector, server
    // and log, so the counts below belong to that case alone. On the first pass there is no file
    // yet, which remove_all accepts.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.status) + " " + test.body);
        std::filesystem::remove_all(directory.Path() / AnalyticsQueue::FILE_NAME);
        QueueTwoEvents();
        // Declared before the server because the handler refers to it: the server is destroyed
        // first and joins its thread while the collector still exists.
        ScriptedCollector collector(test.status, test.body);
        LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
            collector.Handle(request, response);
        });
        CaptureLogSink log;
        {
            QueuedAnalyticsService service(Config(server.Url("/in"), test.format), clock);
            // The queue empties either way: a dropped batch leaves it at once, a kept one after
            // its second try is answered with 200.
            ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; }));
            // A permanent rejection does not count as a failure. A kept batch fails exactly once,
            // since only the first answer is scripted.
            EXPECT_EQ(service.Uploader()->Failures(), test.dropped ? 0u : 1u);
        }
        // Dropped: each event was sent once; kept: the first one twice.
        EXPECT_EQ(collector.Bodies().size(), test.dropped ? 2u : 3u);
        // The searched text ends after the status number, so it matches whatever the message
        // quotes from the answer. For a kept batch the same text must be absent.
        EXPECT_EQ(log.Contains("rejected 1 events (HTTP " + std::to_string(test.status), LogLevel::Error),
                  test.dropped);
        if (test.body == parseError) {
            EXPECT_TRUE(log.Contains("Cannot parse input: expected \" before: x); they are dropped"));
        }
    }
}

TEST_F(AnalyticsUploadFixture, TamperedStoredParametersCannotChangeTheShapeOfABatch) {
    // Shared by both formats: the first body comes from the Collector pass, the second from the
    // ClickHouse pass.
    ScriptedCollector collector(200, "");
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    for (const auto format :
         {AnalyticsServiceConfig::Format::Collector, AnalyticsServiceConfig::Format::ClickHouse}) {
        // A new file also restarts the ids at 1, which the UPDATE below relies on to hit the first
        // event.
        std::filesystem::remove_all(directory.Path() / AnalyticsQueue::FILE_NAME);
        QueueTwoEvents();
        // Text that would close the batch early if it were pasted into it.
        Execute("UPDATE events SET params = '{}]},{\"forged\":1' WHERE id = 1");
        CaptureLogSink log;
        {
            AnalyticsServiceConfig config = Config(server.Url("/in"), format);
            // Room for both events in one batch, so each format makes a single upload and the
            // damaged event travels next to an intact one.
            config.batchSize = 10;
            QueuedAnalyticsService service(config, clock);
            ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; }));
        }
        // Only one of the two events is damaged, and the warning has to count just that one.
        EXPECT_TRUE(log.Contains("1 queued events", LogLevel::Warning));
    }
    const std::vector<std::string> bodies = collector.Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    const nlohmann::json collected = nlohmann::json::parse(bodies[0]);
    ASSERT_EQ(collected.at("events").size(), 2u);
    // Parameters that do not parse are sent as a plain JSON string, so their brackets and quotes
    // are escaped and cannot end the list of events. The intact event still carries an object.
    EXPECT_EQ(collected["events"][0]["params"], "{}]},{\"forged\":1");
    EXPECT_EQ(collected["events"][1]["params"], (nlohmann::json{{"level_num", 4}, {"time", 12.5}}));
    const std::vector<nlohmann::json> rows = Rows(bodies[1]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["params"], "{}]},{\"forged\":1");
    // Nothing can be read from the damaged text, so the column falls back to 0, while the other
    // row keeps its 4.
    EXPECT_EQ(rows[0]["level_num"], 0);
    EXPECT_EQ(rows[1]["level_num"], 4);
}

TEST_F(AnalyticsUploadFixture, ClickHouseGetsOneInsertWithARowPerEventKeyedByInstallAndSequence) {
    QueueTwoEvents();
    ScriptedCollector collector(200, "");
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    std::string installId;
    {
        // The URL already has a query string, so the INSERT has to be added to it with "&" instead
        // of starting a second "?".
        AnalyticsServiceConfig config =
            Config(server.Url("/?database=default"), AnalyticsServiceConfig::Format::ClickHouse);
        config.batchSize = 10;
        config.clickHouseTable = "studio.game_events";
        QueuedAnalyticsService service(config, clock);
        ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; }));
    }
    // Comparing the whole list also proves there was only one request for the two events.
    EXPECT_EQ(
        collector.Targets(),
        (std::vector<std::string>{"/?database=default&query=INSERT%20INTO%20studio.game_events%20FORMAT%20"
                                  "JSONEachRow&input_format_skip_unknown_fields=1"}));
    const std::vector<nlohmann::json> rows = Rows(collector.Bodies().at(0));
    ASSERT_EQ(rows.size(), 2u);
    // The id differs between queue files, so it is taken from the first row and then used as the
    // expected value for the rest.
    installId = rows[0].at("install_id").get<std::string>();
    EXPECT_EQ(installId.size(), 36u);
    // The clock stands at 1740830400250 ms: "time" keeps whole seconds, 12:00:00, and "time_ms"
    // keeps the 250 ms. Here "params" is a string holding the JSON text in the order the event
    // gave, so its order is compared as well.
    EXPECT_EQ(rows[0], (nlohmann::json{{"install_id", installId},
                                       {"seq", 1},
                                       {"time", "2025-03-01 12:00:00"},
                                       {"time_ms", 1740830400250},
                                       {"event", "Level_start"},
                                       {"level_num", 4},
                                       {"mode", "level_general"},
                                       {"attempt", 2},
                                       {"params", R"({"level_num":4,"mode":"level_general","attempt":2})"}}));
    EXPECT_EQ(rows[1]["seq"], 2);
    EXPECT_EQ(rows[1]["install_id"], installId);
    // Level_finish has no "attempt", so its row says 0.
    EXPECT_EQ(rows[1]["attempt"], 0);

    // The id stays with the queue file across runs; a queue started afresh gets a new one.
    const std::filesystem::path file = directory.Path() / AnalyticsQueue::FILE_NAME;
    // The service above has already closed the file. The queue opened here is a temporary that
    // ends with this statement, so the file is closed again before it is removed.
    EXPECT_EQ(AnalyticsQueue::Open(file, 10)->InstallId(), installId);
    std::filesystem::remove(file);
    EXPECT_NE(AnalyticsQueue::Open(file, 10)->InstallId(), installId);
}

TEST_F(AnalyticsUploadFixture, ATableNameThatIsNotOneIsRefused) {
    // Covers a second statement, a name of three parts, a leading digit and quoting characters.
    for (const std::string table : {"events; DROP TABLE x", "a.b.c", "", "1events", "db.`x`"}) {
        AnalyticsServiceConfig config =
            Config("http://127.0.0.1:1/", AnalyticsServiceConfig::Format::ClickHouse);
        config.clickHouseTable = table;
        EXPECT_THROW(QueuedAnalyticsService(config, clock), ServiceConfigError) << table;
    }
}

TEST_F(AnalyticsUploadFixture, WhileUploadsAreNotAllowedEveryEventWaitsInTheQueue) {
    QueueTwoEvents();
    ScriptedCollector collector(200, "");
    LoopbackHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        collector.Handle(request, response);
    });
    AnalyticsServiceConfig config = Config(server.Url("/in"), AnalyticsServiceConfig::Format::Collector);
    // Set before construction, so the worker starts out forbidden to send and has no moment in
    // which it could.
    config.uploadAllowed = false;
    QueuedAnalyticsService service(config, clock);
    service.CustomEvent("Level_start", {{"level_num", 5}});
    // The worker had the backlog and a new event in hand and every reason to send them at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.Uploader()->Attempts(), 0u);
    // Two events from the backlog and the new one.
    EXPECT_EQ(service.QueuedCount(), 3u);
    EXPECT_EQ(server.Requests(), 0);

    service.SetUploadAllowed(true);
    ASSERT_TRUE(WaitFor([&] { return service.QueuedCount() == 0; })) << "allowed again, the queue goes";
    // With one event per batch, three events make three uploads.
    EXPECT_EQ(collector.Bodies().size(), 3u);

    service.SetUploadAllowed(false);
    // The baseline is taken with the queue empty, so any later attempt could only come from the
    // event added next.
    const std::size_t attempts = service.Uploader()->Attempts();
    service.CustomEvent("Level_finish", {{"level_num", 5}});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.Uploader()->Attempts(), attempts);
    EXPECT_EQ(service.QueuedCount(), 1u);
}

}  // namespace
}  // namespace Platform
