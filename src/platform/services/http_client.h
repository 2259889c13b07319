#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// One HTTP exchange, as the services make it from their worker threads.
struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    // Sent with a POST, as `contentType`.
    std::string body;
    std::string contentType = "application/json";
    // Longest time for the whole exchange, connection included.
    std::chrono::milliseconds timeout{10'000};
    // An answer body longer than this ends the exchange with an error.
    std::size_t maxResponseBytes = 1024 * 1024;
    // When set, the exchange is abandoned soon after it turns true (a service shutting down).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    // The HTTP status; 0 when no answer arrived.
    long status = 0;
    std::string body;
    // Why the exchange failed (no connection, timeout, answer too large); empty when an answer arrived.
    std::string error;

    // An answer arrived with a 2xx status.
    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
    // One phrase for the log: the transport error, or "HTTP <status>".
    std::string Describe() const;
};

// A blocking HTTP client over libcurl: only http and https, no redirects followed, certificates
// verified. Safe to use from several threads at once (each call has its own connection).
class HttpClient {
public:
    HttpClient() = delete;

    // Runs one exchange to its end; never throws for network problems (they come back in `error`).
    static HttpResponse Send(const HttpRequest& request);

    // Empty when `url` may be used to reach a service: an https:// address, or http:// to this machine
    // (localhost, 127.x.x.x, [::1]). Otherwise what is wrong with it, as a phrase.
    static std::string CheckServiceUrl(std::string_view url);
    // `text` percent-encoded for use as one value of a URL's query ("a b" → "a%20b").
    static std::string EscapeQueryValue(std::string_view text);
};

}  // namespace Platform
