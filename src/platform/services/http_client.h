#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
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
    std::string Describe() const { return error.empty() ? "HTTP " + std::to_string(status) : error; }
};

// A blocking HTTP client over libcurl: only http and https, no redirects followed, certificates
// verified. In the browser, an asynchronous one over the page's fetch (which follows redirects and
// checks certificates itself). Safe to use from several threads at once (each call has its own connection).
class HttpClient {
public:
    HttpClient() = delete;

    // Runs one exchange to its end; never throws for network problems (they come back in `error`).
    // In the browser, which cannot block, it fails at once: there use Start.
    static HttpResponse Send(const HttpRequest& request);

    // In the browser only: starts one exchange through the page's fetch and returns at once; `done`
    // runs later, from the page's event loop, with the answer or the failure. `request.cancel` is not
    // watched (a service that goes away drops the answer instead).
    static void Start(const HttpRequest& request, std::function<void(HttpResponse)> done);

    // Empty when `url` may be used to reach a service: an https:// address, or http:// to this machine
    // (localhost, 127.x.x.x, [::1]). Otherwise what is wrong with it, as a phrase.
    static std::string CheckServiceUrl(std::string_view url);
    // `text` percent-encoded for use as one value of a URL's query ("a b" → "a%20b").
    static std::string EscapeQueryValue(std::string_view text);
};

}  // namespace Platform
