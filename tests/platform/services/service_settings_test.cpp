/*
 * Checks how the settings file in a content folder becomes a ServiceSettings value, and what error
 * a bad file gives. Read takes the content folder, which holds the file, and a data folder, from
 * which the cache file and the analytics directory follow. Good input is compared field by field.
 * Bad input must raise ServiceConfigError with a message that leads to the faulty value.
 */
#include "platform/services/service_settings.h"

#include <gtest/gtest.h>

#include "platform/services/service_config_error.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::TempDirectory;
using Testing::WriteFile;

TEST(ServiceSettingsTest, TheBundledSettingsReadWithoutUrls) {
    TempDirectory data;
    const ServiceSettings settings = ServiceSettings::Read(PANTRYLAB_CONTENT_DIR, data.Path());
    // The bundled file names no server, so both URLs stay empty, while the paths below are filled
    // in from the data folder all the same.
    EXPECT_TRUE(settings.remoteSettings.url.empty());
    EXPECT_TRUE(settings.analytics.collectorUrl.empty());
    EXPECT_EQ(settings.remoteSettings.cacheFile, data.Path() / RemoteSettingsService::CACHE_FILE_NAME);
    EXPECT_EQ(settings.analytics.dataDirectory, data.Path());
}

TEST(ServiceSettingsTest, FieldsAreReadAndBadOnesNamed) {
    TempDirectory content;
    WriteFile(content.Path() / ServiceSettings::FILE_NAME,
              R"({"remoteSettings": {"url": "https://config.example.com/r.json", "timeoutSeconds": 2.5},
                  "analytics": {"batchSize": 7, "firstRetryDelaySeconds": 0.5,
                                "clickHouseUrl": "http://127.0.0.1:8123/", "clickHouseTable": "studio.events"}})");
    const ServiceSettings settings = ServiceSettings::Read(content.Path(), content.Path());
    EXPECT_EQ(settings.remoteSettings.url, "https://config.example.com/r.json");
    // Seconds may have a fraction: 2.5 becomes 2500 ms, and 0.5 below becomes 500 ms.
    EXPECT_EQ(settings.remoteSettings.timeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(settings.analytics.batchSize, 7u);
    EXPECT_EQ(settings.analytics.firstRetryDelay, std::chrono::milliseconds(500));
    // Giving "clickHouseUrl" does two things: it fills the collector URL and switches the format
    // to ClickHouse.
    EXPECT_EQ(settings.analytics.collectorUrl, "http://127.0.0.1:8123/");
    EXPECT_EQ(settings.analytics.format, AnalyticsServiceConfig::Format::ClickHouse);
    EXPECT_EQ(settings.analytics.clickHouseTable, "studio.events");

    // Positions are line and column, counted from 1, of the value and not of its key: in the first
    // text the 0 is the 29th character. For the lone "{" the position is 1:2, one past the end,
    // where more input was expected.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"analytics": {"batchSize": 0}})",
         "services.json:1:29: /analytics/batchSize: expected a whole number from 1 to 100000, found 0"},
        {R"({"remoteSettings": {"url": 5}})",
         "services.json:1:28: /remoteSettings/url: expected a URL string"},
        {R"({"analytics": {"clickHouseTable": 3}})", "/analytics/clickHouseTable: expected a table name"},
        {R"({"remoteSettings": []})", "services.json:1:20: /remoteSettings: expected an object"},
        {R"({"analytics": {"uploadDelaySeconds": -1}})",
         "/analytics/uploadDelaySeconds: expected a number of"},
        {"{", "services.json:1:2: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(content.Path() / ServiceSettings::FILE_NAME, c.text);
        try {
            ServiceSettings::Read(content.Path(), content.Path());
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ServiceConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace Platform
