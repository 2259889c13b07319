#pragma once

#include <filesystem>

#include "platform/services/analytics_service_config.h"
#include "platform/services/remote_settings_service.h"

namespace Platform {

// The settings of the network services, from "services.json" in the content folder:
//   {"remoteSettings": {"url", "timeoutSeconds", "maxAnswerBytes"},
//    "analytics": {"collectorUrl", "maxQueuedEvents", "maxLogFileBytes", "batchSize", "uploadDelaySeconds",
//                  "requestTimeoutSeconds", "firstRetryDelaySeconds", "maxRetryDelaySeconds"}}
// Every field is optional; a missing file gives the defaults (no URLs: cache and local log only). The
// command line's --remote-settings-url and --analytics-url replace the URLs afterwards.
struct ServiceSettings {
    static constexpr const char* FILE_NAME = "services.json";

    RemoteSettingsConfig remoteSettings;
    AnalyticsServiceConfig analytics;

    // Reads the settings of `contentDir` and points the cache, queue and log at `dataDir`. Throws
    // ServiceConfigError naming the file and the field when the file is not JSON or a field does not
    // fit ("services.json: /analytics/batchSize: expected a whole number from 1 to 100000, found 0").
    static ServiceSettings Read(const std::filesystem::path& contentDir,
                                const std::filesystem::path& dataDir);
    // The same for the file's text.
    static ServiceSettings Parse(std::string text, const std::filesystem::path& dataDir);
};

}  // namespace Platform
