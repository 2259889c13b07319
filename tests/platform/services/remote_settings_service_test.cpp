/*
 * Drives the typed settings table by itself, then the URL rule, then the whole path of fetch,
 * queue and cache against a loopback HTTP server. In the service tests a fetch posts its outcome
 * to a MainThreadQueue, and the service learns of it when the test drains that queue, as the game
 * thread would. The fixture gives a test's services the same folder and queue, so a second service
 * can read what the first one cached. Warnings are counted through a CaptureLogSink, which has to
 * exist before the step it observes.
 */
#include "platform/services/remote_settings_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/services/http_client.h"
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

TEST(RemoteSettingsTableTest, TypedReadsGiveTheDefaultForAbsentKeysAndWrongTypes) {
    std::string problem;
    auto table = RemoteSettingsTable::Parse(
        R"({"level": 7, "big": 3000000000, "ratio": 0.25, "whole": 2, "on": true, "name": "pan",
            "text7": "7", "nothing": null})",
        problem);
    ASSERT_TRUE(table) << problem;
    CaptureLogSink log;

    EXPECT_EQ(table->GetInt("level", -1), 7);
    EXPECT_EQ(table->GetFloat("ratio", -1.0f), 0.25f);
    EXPECT_EQ(table->GetFloat("whole", -1.0f), 2.0f);  // a whole number is a number
    EXPECT_TRUE(table->GetBool("on", false));
    EXPECT_EQ(table->GetString("name", "-"), "pan");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    struct Case {
        const char* key;
        // "big" is a whole number, but 3000000000 is above the largest 32-bit int, 2147483647, so
        // an int read treats it as a wrong type. "text7" shows that digits in a string are not
        // converted, and "nothing" that a null still counts as a present key.
        bool present;
    } cases[] = {{"absent", false}, {"big", true}, {"ratio", true}, {"text7", true}, {"nothing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table->HasKey(c.key), c.present);
        EXPECT_EQ(table->GetInt(c.key, -1), -1);
    }
    EXPECT_FALSE(table->GetBool("level", false));
    EXPECT_EQ(table->GetString("level", "dflt"), "dflt");
    EXPECT_EQ(table->GetFloat("name", 1.5f), 1.5f);
    // One warning per wrong key, however often it is read; absent keys are not wrong.
    table->GetInt("big", 0);
    // The six are "big", "ratio", "text7", "nothing", "level" and "name". "level" was misread
    // twice, as a bool and as a string, yet adds one, and the second read of "big" adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_TRUE(log.Contains("\"big\" holds a whole number (3000000000), expected a whole number"));
}

TEST(RemoteSettingsTableTest, ADeeplyNestedValueOfTheWrongTypeIsReportedByItsSize) {
    constexpr int DEPTH = 100'000;
    // Builds 100,000 arrays, one inside the other. Code that recursed once per level could run out
    // of stack here, in parsing, in reporting or in freeing the value.
    const std::string text = R"({"group_id": )" + std::string(DEPTH, '[') + std::string(DEPTH, ']') +
                             R"(, "pad": {"a": 1, "b": 2}})";
    std::string problem;
    auto table = RemoteSettingsTable::Parse(text, problem);
    ASSERT_TRUE(table) << problem;
    CaptureLogSink log;
    EXPECT_EQ(table->GetString("group_id", "0"), "0");
    EXPECT_EQ(table->GetInt("pad", 5), 5);
    // Only the outermost level is counted: the outer array holds a single element, the next array,
    // whatever its depth.
    EXPECT_TRUE(log.Contains("\"group_id\" holds an array (1 element), expected a string"));
    EXPECT_TRUE(log.Contains("\"pad\" holds an object (2 members)"));
}

TEST(RemoteSettingsTableTest, OnlyAJsonObjectParses) {
    // The array, the string and 42 are valid JSON and still refused, because the top level must be
    // an object. The last text starts with a complete object, so it shows that the whole input has
    // to be used up.
    for (const char* text : {"", "{", "[1, 2]", "\"text\"", "42", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(text);
        std::string problem;
        EXPECT_FALSE(RemoteSettingsTable::Parse(text, problem));
        EXPECT_FALSE(problem.empty());
    }
}

TEST(HttpClientTest, ServiceUrlsMustBeHttpsOrLoopbackHttp) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://config.example.com/remote.json", true},
        {"http://127.0.0.1:8080/remote.json", true},
        {"http://localhost/settings", true},
        {"http://[::1]:9000/", true},
        {"http://config.example.com/remote.json", false},
        {"http://127.example.com/", false},
        {"ftp://127.0.0.1/remote.json", false},
        {"file:///etc/passwd", false},
        {"config.example.com/remote.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // CheckServiceUrl returns a description of the problem, so an empty string means that the
        // URL is accepted.
        EXPECT_EQ(HttpClient::CheckServiceUrl(c.url).empty(), c.allowed);
    }
    MainThreadQueue queue;
    // The constructor applies the same rule and throws, so a service with a refused URL never
    // comes into being and no fetch can start.
    EXPECT_THROW(RemoteSettingsService(RemoteSettingsConfig{"http://config.example.com/", {}}, queue),
                 ServiceConfigError);
}

struct RemoteSettingsServiceFixture : ::testing::Test {
    // Folder and queue belong to the fixture, so they outlive the services made in the test
    // bodies, including one that is destroyed with its fetch still running.
    TempDirectory directory;
    MainThreadQueue queue;

    RemoteSettingsConfig Config(const std::string& url) {
        RemoteSettingsConfig config;
        config.url = url;
        // Each service built from this config uses the same cache file, which is how one run's
        // answer reaches the next.
        config.cacheFile = directory.Path() / RemoteSettingsService::CACHE_FILE_NAME;
        config.timeout = std::chrono::seconds(10);
        return config;
    }

    // Drains the queue, as the frame loop does, until the service has handled its fetch.
    void FinishFetch(RemoteSettingsService& service) {
        // The queue has to be drained inside the wait, since the outcome is handled there; waiting
        // on FetchDone alone would time out. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(WaitFor([&] {
            queue.Drain();
            return service.FetchDone();
        }));
    }
};

TEST_F(RemoteSettingsServiceFixture, AnAnswerIsAppliedOnTheGameThreadAndCachedForTheNextRun) {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"remote_settings_ready": true, "interstitial_cooldown_seconds": 20})",
                             "application/json");
    });
    {
        RemoteSettingsService service(Config(server.Url("/remote.json")), queue);
        EXPECT_FALSE(service.HasKey("remote_settings_ready"));
        service.StartFetch();
        // Looks at the queue without draining it, which catches the moment when the answer has
        // arrived but is not yet applied.
        ASSERT_TRUE(WaitFor([&] { return !queue.Empty(); }));
        // The answer waits in the queue until the game thread drains it.
        EXPECT_FALSE(service.HasKey("remote_settings_ready"));
        FinishFetch(service);
        EXPECT_TRUE(service.HasKey("remote_settings_ready"));
        EXPECT_EQ(service.GetInt("interstitial_cooldown_seconds", 45), 20);
    }
    // Without a URL there is nothing to fetch, so the service counts as done from the start. It
    // finds 20 in the cache file instead of the default 45, and the server still has seen just one
    // request.
    RemoteSettingsService offline(Config(""), queue);
    EXPECT_TRUE(offline.FetchDone());
    EXPECT_EQ(offline.GetInt("interstitial_cooldown_seconds", 45), 20);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteSettingsServiceFixture, AFailedFetchKeepsTheCachedValuesAndLogsOneWarning) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* logged;
    } cases[] = {
        {"not JSON", 200, "{\"group_id\": ", "is not JSON"},
        {"not an object", 200, "[1, 2, 3]", "expected a JSON object"},
        {"server error", 500, "{}", "HTTP 500"},
        {"too large", 200, "{\"pad\": \"" + std::string(4096, 'x') + "\"}", "larger than 1024 bytes"},
    };
    const std::string cached = R"({"group_id": "5"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that every round starts from the same cached value.
        WriteFile(directory.Path() / RemoteSettingsService::CACHE_FILE_NAME, cached);
        LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "application/json");
        });
        RemoteSettingsConfig config = Config(server.Url("/remote.json"));
        // The "too large" body is 4107 bytes, 4096 letters and 11 characters of JSON around them.
        // The cached text has 17 bytes and so loads under the same limit.
        config.maxResponseBytes = 1024;
        RemoteSettingsService service(config, queue);
        // Made after the service, so that the count covers the fetch and not the loading of the
        // cache.
        CaptureLogSink log;
        service.StartFetch();
        FinishFetch(service);
        EXPECT_EQ(service.GetString("group_id", ""), "5");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
        // A bad answer must not reach the file either, or the next run would lose the good values.
        EXPECT_EQ(ReadFile(directory.Path() / RemoteSettingsService::CACHE_FILE_NAME), cached);
    }
}

TEST_F(RemoteSettingsServiceFixture, ADamagedOrOversizedCacheIsIgnoredWithOneWarning) {
    struct Case {
        std::string cache;
        const char* logged;
    } cases[] = {
        {"{\"group_id\": ", "is damaged"},
        {"{\"group_id\": \"5\", \"pad\": \"" + std::string(2048, 'x') + "\"}", "more than the limit of 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        WriteFile(directory.Path() / RemoteSettingsService::CACHE_FILE_NAME, c.cache);
        // Here the sink comes before the service, so that a warning raised while the constructor
        // loads the cache is counted.
        CaptureLogSink log;
        RemoteSettingsConfig config = Config("");
        config.maxResponseBytes = 1024;
        RemoteSettingsService service(config, queue);
        EXPECT_FALSE(service.HasKey("group_id"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(RemoteSettingsServiceFixture, DestroyingTheServiceAbandonsAFetchThatHangs) {
    // Answers only once the test has ended the service.
    LoopbackHttpServer hanging([&](const httplib::Request&, httplib::Response& response) {
        hanging.HoldUntilReleased();
        response.set_content("{\"late\": 1}", "application/json");
    });
    {
        RemoteSettingsService service(Config(hanging.Url("/remote.json")), queue);
        service.StartFetch();
        // Waits until the server has the request, so that the service is destroyed with a fetch
        // truly in flight and not one that has yet to begin.
        ASSERT_TRUE(WaitFor([&] { return hanging.Requests() == 1; }));
    }
    // The abandoned fetch posted its outcome for a service that is gone: draining must ignore it.
    queue.Drain();
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / RemoteSettingsService::CACHE_FILE_NAME));
}

}  // namespace
}  // namespace Platform
