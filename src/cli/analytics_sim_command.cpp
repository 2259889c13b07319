/*
 * Sends the events of many simulated installations to a ClickHouse collector from several threads
 * and reports the rate. Each worker simulates its share of installs, gathers their rows in a batch
 * of its own and sends it when full. The state that workers write in common is the event count,
 * the failure flag and the message behind the mutex; once the flag is set, workers stop before
 * their next install.
 */
#include "cli/analytics_sim_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "cli/analytics_sim/simulated_player.h"
#include "platform/services/analytics_batch.h"
#include "platform/services/analytics_uploader.h"
#include "platform/services/http_client.h"

namespace {

using Platform::AnalyticsUploader;

// Sends one batch, again after a pause while the server cannot take it; false after a rejection or
// when the server stays away.
bool SendWithRetries(const Platform::AnalyticsServiceConfig& config, const std::string& body,
                     std::string& problem) {
    constexpr int MAX_TRIES = 8;
    std::chrono::milliseconds pause(200);
    for (int tries = 1;; ++tries) {
        const AnalyticsUploader::Delivery delivery = AnalyticsUploader::Deliver(config, body);
        if (delivery.outcome == AnalyticsUploader::Delivery::Outcome::Delivered) {
            return true;
        }
        // A rejection ends the loop at once, as does the eighth failed try. The pauses double from
        // 200 ms to 12.8 s, 25.4 s in all, on top of the requests themselves.
        if (delivery.outcome == AnalyticsUploader::Delivery::Outcome::Rejected || tries == MAX_TRIES) {
            problem = delivery.reason;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
}

}  // namespace

int RunAnalyticsSimCommand(const AnalyticsSimSettings& settings, std::ostream& out, std::ostream& err) {
    Platform::AnalyticsServiceConfig config;
    config.collectorUrl = settings.clickHouseUrl;
    config.format = Platform::AnalyticsServiceConfig::Format::ClickHouse;
    config.clickHouseTable = settings.table;
    config.requestTimeout = std::chrono::minutes(5);
    if (const std::string problem = Platform::HttpClient::CheckServiceUrl(config.collectorUrl);
        !problem.empty()) {
        err << "pantrylab analytics-sim: --clickhouse \"" << config.collectorUrl << "\" " << problem << "\n";
        return 1;
    }
    if (!Platform::AnalyticsServiceConfig::IsTableName(config.clickHouseTable)) {
        err << "pantrylab analytics-sim: --table \"" << config.clickHouseTable << "\" is not a table name\n";
        return 1;
    }
    SimulatedPlayer::Settings playerSettings;
    playerSettings.days = settings.days;

    std::atomic<std::size_t> events{0};
    std::atomic<bool> failed{false};
    std::mutex problemMutex;
    std::string firstProblem;
    const auto started = std::chrono::steady_clock::now();
    const auto work = [&](int worker) {
        // Each worker owns its generator, as sharing one would be a data race. The worker's number
        // is part of the seed, so another thread count gives other players.
        std::mt19937_64 random(settings.seed * 1'000'003 + static_cast<std::uint64_t>(worker));
        std::string body;
        std::size_t rows = 0;
        const auto flush = [&] {
            std::string problem;
            if (rows > 0 && !failed && !SendWithRetries(config, body, problem)) {
                failed = true;
                std::lock_guard lock(problemMutex);
                firstProblem = problem;
            }
            body.clear();
            rows = 0;
        };
        // With 4 threads, worker 1 takes installs 1, 5, 9 and so on, so none is simulated twice
        // and no shared counter is needed.
        for (std::size_t index = static_cast<std::size_t>(worker); index < settings.installs && !failed;
             index += static_cast<std::size_t>(settings.threads)) {
            const SimulatedPlayer::Install install = SimulatedPlayer::Simulate(playerSettings, random);
            body += Platform::AnalyticsBatch::ForEventTable(install.installId, install.events).body;
            rows += install.events.size();
            events += install.events.size();
            // Tested after a whole install, so its events stay in one batch, which may pass the
            // limit: with batchRows 1000, 990 rows plus an install of 40 go out as 1030.
            if (rows >= settings.batchRows) {
                flush();
            }
        }
        // Sends the remainder below batchRows; an empty batch is not sent.
        flush();
    };
    std::vector<std::thread> workers;
    for (int worker = 0; worker < settings.threads; ++worker) {
        workers.emplace_back(work, worker);
    }
    // The threads use this function's locals, so they must end before it returns. After the joins,
    // firstProblem can be read without the mutex.
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failed) {
        err << "pantrylab analytics-sim: " << config.collectorUrl << " did not take a batch (" << firstProblem
            << ")\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[256] = {};
    std::snprintf(line, sizeof line, "analytics-sim: %zu installs, %zu events in %.1f s: %.0f events/s\n",
                  settings.installs, events.load(), seconds, static_cast<double>(events.load()) / seconds);
    out << line;
    return 0;
}
