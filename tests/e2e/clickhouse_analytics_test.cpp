// The game's telemetry lands in a real ClickHouse server exactly once, as counted: the bot plays
// through the game binary, the server goes away and comes back, batches are sent twice, and the
// table still holds exactly the events of analytics.jsonl.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/local_clickhouse_server.h"
#include "platform/services/queued_analytics_service.h"
#include "platform/storage/storage_test_support.h"

namespace {

using Platform::Testing::LocalClickHouseServer;
using Platform::Testing::TempDirectory;

const std::filesystem::path SOURCE_DIR = std::filesystem::path(PANTRYLAB_CONTENT_DIR).parent_path();

class ClickHouseAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (LocalClickHouseServer::Binary().empty()) {
            GTEST_SKIP() << "no clickhouse-server installed (scripts/install-deps.sh installs it)";
        }
        server = std::make_unique<LocalClickHouseServer>(serverDir.Path());
        server->Start();
        server->RunScript(SOURCE_DIR / "analytics/clickhouse/single_server.sql");
    }

    // Runs the game binary; returns its exit code.
    int Pantrylab(const std::string& arguments) {
        const std::string command =
            std::string("SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy ") +
            PANTRYLAB_BINARY + " " + arguments + " > " + (logDir.Path() / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Autoplay(int levels) {
        return Pantrylab("autoplay --headless --levels " + std::to_string(levels) + " --data-dir " +
                         dataDir.Path().string() + " --analytics-clickhouse " + server->Url());
    }

    // Uploads whatever is queued in the data folder, through the game's own uploader.
    void DrainQueue() {
        Platform::AnalyticsServiceConfig config;
        config.dataDirectory = dataDir.Path();
        config.collectorUrl = server->Url();
        config.format = Platform::AnalyticsServiceConfig::Format::ClickHouse;
        config.batchSize = 7;
        config.uploadDelay = std::chrono::milliseconds(0);
        Platform::Clock clock;
        Platform::QueuedAnalyticsService service(config, clock);
        ASSERT_TRUE(Platform::Testing::WaitFor([&] { return service.QueuedCount() == 0; }));
    }

    // "seq event" for every line of analytics.jsonl.
    std::string LoggedEvents() const {
        std::istringstream in(Platform::Testing::ReadFile(dataDir.Path() / "analytics.jsonl"));
        std::string events;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json record = nlohmann::json::parse(line);
            events += std::to_string(record.at("id").get<long>()) + "\t" +
                      record.at("event").get<std::string>() + "\n";
        }
        return events;
    }

    TempDirectory serverDir;
    TempDirectory dataDir;
    TempDirectory logDir;
    std::unique_ptr<LocalClickHouseServer> server;
};

TEST_F(ClickHouseAnalyticsTest, EveryEventOfTheGameIsCountedOnceThroughOutagesAndResends) {
    const std::filesystem::path queue = dataDir.Path() / Platform::AnalyticsQueue::FILE_NAME;
    const std::filesystem::path firstRunQueue = logDir.Path() / "first_run.db";

    ASSERT_EQ(Autoplay(2), 0) << Platform::Testing::ReadFile(logDir.Path() / "out.txt");
    std::filesystem::copy_file(queue, firstRunQueue);
    // The second run sends what the first left queued as it starts.
    ASSERT_EQ(Autoplay(1), 0);
    server->Stop();
    ASSERT_EQ(Autoplay(1), 0);  // its uploads fail and stay queued
    server->Start();
    DrainQueue();
    // A run that delivered its batches and lost its queue before they were removed sends them again.
    std::filesystem::copy_file(firstRunQueue, queue, std::filesystem::copy_options::overwrite_existing);
    DrainQueue();

    const std::string logged = LoggedEvents();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.find("Level_finish"), std::string::npos);
    EXPECT_EQ(server->Query("SELECT seq, event FROM pantrylab.events FINAL ORDER BY seq FORMAT TSV"), logged);
    const std::size_t events = static_cast<std::size_t>(std::count(logged.begin(), logged.end(), '\n'));
    EXPECT_EQ(server->Query("SELECT uniqExact(install_id, seq), uniqExact(install_id) FROM pantrylab.events"),
              std::to_string(events) + "\t1\n");

    // The designers' report on that data: every chart drawn, each with its reading, nothing fetched.
    const std::filesystem::path page = logDir.Path() / "report.html";
    ASSERT_EQ(Pantrylab("report --clickhouse " + server->Url() + " --out " + page.string()), 0)
        << Platform::Testing::ReadFile(logDir.Path() / "out.txt");
    const std::string html = Platform::Testing::ReadFile(page);
    for (const char* reading : {"1 players reached level 1; 1 finished level 4 (100 %).",
                                "Day-1 retention not yet known", "Nobody has stopped yet."}) {
        EXPECT_NE(html.find(reading), std::string::npos) << reading;
    }
    std::size_t charts = 0;
    for (std::size_t at = html.find("<section>"); at != std::string::npos;
         at = html.find("<section>", at + 1)) {
        const std::size_t end = html.find("</section>", at);
        const std::string section = html.substr(at, end - at);
        EXPECT_NE(section.find("<p class=\"reading\">"), std::string::npos);
        EXPECT_NE(section.find("<svg"), std::string::npos);
        EXPECT_NE(section.find("<polyline"), std::string::npos);  // axes, bars or lines
        ++charts;
    }
    EXPECT_EQ(charts, 6u);
    // The funnel's bars: four levels reached and four finished, beside the two swatches of the legend.
    const std::string funnel = html.substr(0, html.find("</section>"));
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = funnel.find(text); at != std::string::npos; at = funnel.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("fill=\"#4C78A8\""), 5u);
    EXPECT_EQ(count("fill=\"#F58518\""), 5u);
    EXPECT_EQ(html.find(" src="), std::string::npos);
}

TEST_F(ClickHouseAnalyticsTest, SimulatedPlayersGoInThroughTheUploaderAndEveryOneIsCounted) {
    ASSERT_EQ(Pantrylab("analytics-sim --installs 300 --days 10 --batch-rows 500 --threads 3 --clickhouse " +
                        server->Url()),
              0);
    const std::string printed = Platform::Testing::ReadFile(logDir.Path() / "out.txt");
    const std::size_t from = printed.find("300 installs, ");
    ASSERT_NE(from, std::string::npos) << printed;
    const std::string events = printed.substr(from + 14, printed.find(' ', from + 14) - from - 14);
    EXPECT_EQ(server->Query("SELECT count(), uniqExact(install_id) FROM pantrylab.events"),
              events + "\t300\n");
    // Every player starts level 1 on the first day, and some stall somewhere.
    EXPECT_EQ(server->Query("SELECT count() FROM pantrylab.events WHERE event = 'Retentionsd_0_day'"),
              "300\n");
    EXPECT_NE(
        server->Query("SELECT countIf(event = 'Level_start' AND attempt > 1) > 0 FROM pantrylab.events"),
        "0\n");
}

}  // namespace
