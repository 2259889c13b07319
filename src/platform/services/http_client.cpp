#include "platform/services/http_client.h"

#ifndef __EMSCRIPTEN__  // the browser has its own client (http_client_fetch.cpp)

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/services/service_address.h"

namespace Platform {
namespace {

void InitializeCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

std::string PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    curl_free(text);
    return result;
}

}  // namespace

HttpResponse HttpClient::Send(const HttpRequest& request) {
    InitializeCurlOnce();
    HttpResponse response;
    std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) {
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.cancel = request.cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, ListCleanup> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* extended = curl_slist_append(headers.get(), line.c_str());
        if (extended != nullptr) {
            (void)headers.release();
            headers.reset(extended);
        }
    };
    addHeader("Accept: application/json");
    // A body is sent at once instead of after a "100 Continue" round trip.
    addHeader("Expect:");

    CURL* handle = curl.get();
    const long timeoutMs = static_cast<long>(std::max<std::int64_t>(1, request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "PantryLab");
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    if (request.method == HttpRequest::Method::Post) {
        addHeader("Content-Type: " + request.contentType);
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error =
                "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            response.error = "cancelled";
        } else {
            response.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
        }
        return response;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

std::string HttpClient::CheckServiceUrl(std::string_view url) {
    InitializeCurlOnce();
    std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
    if (!parsed) {
        return "cannot be read (out of memory)";
    }
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return "is not a complete URL (expected https://host/path)";
    }
    return CheckServiceAddress(PartOf(parsed.get(), CURLUPART_SCHEME), PartOf(parsed.get(), CURLUPART_HOST));
}

}  // namespace Platform

#endif

namespace Platform {

// Also in the browser: it needs no network library.
std::string HttpClient::EscapeQueryValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            constexpr const char* HEX = "0123456789ABCDEF";
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0f];
        }
    }
    return escaped;
}

}  // namespace Platform
