/*
 * Runs exchanges through the page's asynchronous fetch. Start copies what it needs into an
 * Exchange on the heap, since the caller moves on before the answer comes; the pointer travels in
 * the fetch's userData to Finish, which takes ownership back, builds the response and calls
 * `done`. Send only reports that blocking is impossible here. Addresses are split by the browser's
 * URL parser and judged by CheckServiceAddress.
 */
#include "platform/services/http_client.h"

#ifdef __EMSCRIPTEN__  // the desktop client is http_client.cpp

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdlib>
#include <memory>

#include "platform/services/service_address.h"

namespace Platform {
namespace {

// One exchange under way; freed when the fetch reports back.
struct Exchange {
    std::string method;
    std::string body;
    std::string contentType;
    std::size_t maxResponseBytes = 0;
    std::function<void(HttpResponse)> done;
};

// Both callbacks end here. An error status such as 404 comes through onerror too, but with a
// nonzero status, so it is passed on as an answer with its body; only status 0 counts as no
// answer.
void Finish(emscripten_fetch_t* fetch, bool arrived) {
    std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(fetch->userData));
    HttpResponse response;
    if (!arrived && fetch->status == 0) {
        response.error = "no answer from the server (offline, refused, blocked or timed out)";
    } else if (static_cast<std::size_t>(fetch->numBytes) > exchange->maxResponseBytes) {
        response.error = "the answer is larger than " + std::to_string(exchange->maxResponseBytes) + " bytes";
    } else {
        response.status = fetch->status;
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // Closing frees fetch->data, so the body has to be copied before this.
    emscripten_fetch_close(fetch);
    exchange->done(std::move(response));
}

// The browser's own parser: "scheme host", or empty for text that is not a URL.
// clang-format off
EM_JS(char*, ParseUrl, (const char* text), {
    let parsed = null;
    try {
        parsed = new URL(UTF8ToString(text));
    } catch (error) {
        return 0;
    }
    const words = parsed.protocol.slice(0, -1) + " " + parsed.hostname;
    const size = lengthBytesUTF8(words) + 1;
    const copy = _malloc(size);
    stringToUTF8(words, copy, size);
    return copy;
});
// clang-format on

}  // namespace

void HttpClient::Start(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    auto exchange = std::make_unique<Exchange>();
    exchange->method = request.method == HttpRequest::Method::Post ? "POST" : "GET";
    exchange->body = request.body;
    exchange->contentType = request.contentType;
    exchange->maxResponseBytes = request.maxResponseBytes;
    exchange->done = std::move(done);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::snprintf(attributes.requestMethod, sizeof(attributes.requestMethod), "%s", exchange->method.c_str());
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(request.timeout.count());
    // Names and values alternate, and a null ends the list.
    const char* headers[] = {"Content-Type", exchange->contentType.c_str(), nullptr};
    if (request.method == HttpRequest::Method::Post) {
        attributes.requestHeaders = headers;
        // Points into the Exchange's copy, which lives until Finish; the caller's request may be
        // gone by then.
        attributes.requestData = exchange->body.data();
        attributes.requestDataSize = exchange->body.size();
    }
    attributes.onsuccess = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
    attributes.onerror = [](emscripten_fetch_t* fetch) { Finish(fetch, false); };
    // Ownership leaves this function here; Finish wraps the pointer in a unique_ptr again.
    attributes.userData = exchange.release();
    emscripten_fetch(&attributes, request.url.c_str());
}

HttpResponse HttpClient::Send(const HttpRequest& /*request*/) {
    HttpResponse response;
    response.error = "a blocking exchange cannot be made in the browser";
    return response;
}

std::string HttpClient::CheckServiceUrl(std::string_view url) {
    const std::string text(url);
    char* parsed = ParseUrl(text.c_str());
    if (parsed == nullptr) {
        return "is not a complete URL (expected https://host/path)";
    }
    const std::string words(parsed);
    // ParseUrl allocated the text with _malloc, so it is freed here once copied.
    std::free(parsed);
    const std::size_t space = words.find(' ');
    // A scheme holds no space, so the first one is the separator. With an empty host the second
    // substr starts at the end of the text, which is allowed and gives "".
    return CheckServiceAddress(words.substr(0, space), words.substr(space + 1));
}

}  // namespace Platform

#endif
