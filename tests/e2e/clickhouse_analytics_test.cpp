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
}

}  // namespace
