/*
 * Carries out one blocking HTTP exchange through libcurl on the calling thread, and checks or
 * escapes the addresses that go into one. Send takes the shared function table, makes an easy
 * handle of its own, points the callbacks at a Transfer on its stack and turns the result code
 * into either a status with a body or an error text. URL checking splits the address with
 * libcurl's own parser and leaves the verdict on scheme and host to CheckServiceAddress. The
 * escaping at the end stands outside the platform guard, so the browser build has it too.
 */
#include "platform/services/http_client.h"

#ifndef __EMSCRIPTEN__  // the browser has its own client (http_client_fetch.cpp)

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/services/curl_library.h"
#include "platform/services/service_address.h"

namespace Platform {
namespace {

// The deleters carry the function table because libcurl is reached only through its pointers.
// unique_ptr does not call a deleter for a null handle, so a failed easyInit needs no cleanup.
struct EasyCleanup {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct ListCleanup {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
struct UrlCleanup {
    const CurlLibrary* curl;
    void operator()(CURLU* url) const { curl->urlCleanup(url); }
};

// What the two callbacks see of a running exchange. libcurl keeps only its address, so it must
// outlive easyPerform.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// The body comes in pieces, so the limit is checked against the running total: with a limit of 100
// and 90 bytes held, a piece of 10 is taken and one of 11 ends the transfer. `tooLarge` keeps the
// cause, which the general write error does not tell.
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

// libcurl calls this during the transfer, also while no data moves; a nonzero result makes
// easyPerform return CURLE_ABORTED_BY_CALLBACK.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

std::string PartOf(const CurlLibrary& curl, CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl.urlGet(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    // The text was allocated by libcurl and must go back through its own free, hence the copy
    // above.
    curl.free(text);
    return result;
}

}  // namespace

HttpResponse HttpClient::Send(const HttpRequest& request) {
    HttpResponse response;
    const CurlLibrary* library = CurlLibrary::Get(response.error);
    if (library == nullptr) {
        return response;
    }
    const CurlLibrary& api = *library;
    std::unique_ptr<CURL, EasyCleanup> curl(api.easyInit(), EasyCleanup{library});
    if (!curl) {
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.cancel = request.cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, ListCleanup> headers(nullptr, ListCleanup{library});
    // slistAppend returns the head of the extended list, or null with the old list intact. The old
    // head is released before the reset, which would otherwise free nodes that the new list still
    // uses.
    auto addHeader = [&headers, &api](const std::string& line) {
        curl_slist* extended = api.slistAppend(headers.get(), line.c_str());
        if (extended != nullptr) {
            (void)headers.release();
            headers.reset(extended);
        }
    };
    addHeader("Accept: application/json");
    // A body is sent at once instead of after a "100 Continue" round trip.
    addHeader("Expect:");

    CURL* handle = curl.get();
    // libcurl reads a timeout of 0 as its default rather than as "at once", so 0 and negative
    // values become 1 ms.
    const long timeoutMs = static_cast<long>(std::max<std::int64_t>(1, request.timeout.count()));
    api.easySetopt(handle, CURLOPT_URL, request.url.c_str());
    api.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as a plain 3xx answer, which Succeeded() reports as false.
    api.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not work with transfers on
    // several threads.
    api.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
    api.easySetopt(handle, CURLOPT_USERAGENT, "PantryLab");
    api.easySetopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    api.easySetopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    api.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line CheckCancel would not run.
    api.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    api.easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Stops early when the server announces too large a size; an answer of unannounced length is
    // caught by WriteBody.
    api.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    if (request.method == HttpRequest::Method::Post) {
        addHeader("Content-Type: " + request.contentType);
        api.easySetopt(handle, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so request.body must stay unchanged until easyPerform
        // returns. The explicit size lets the body hold zero bytes.
        api.easySetopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        api.easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        api.easySetopt(handle, CURLOPT_HTTPGET, 1L);
    }
    api.easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = api.easyPerform(handle);
    if (code != CURLE_OK) {
        // Tested first, because an excess found by WriteBody arrives here as CURLE_WRITE_ERROR.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error =
                "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            response.error = "cancelled";
        } else {
            response.error = errorText[0] != '\0' ? std::string(errorText) : api.easyStrerror(code);
        }
        return response;
    }
    // Error statuses such as 404 also get here: the exchange itself worked, so `error` stays empty
    // and the status tells.
    api.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

std::string HttpClient::CheckServiceUrl(std::string_view url) {
    std::string error;
    const CurlLibrary* library = CurlLibrary::Get(error);
    if (library == nullptr) {
        return "cannot be checked: " + error;
    }
    std::unique_ptr<CURLU, UrlCleanup> parsed(library->url(), UrlCleanup{library});
    if (!parsed) {
        return "cannot be read (out of memory)";
    }
    // A string_view need not end in a zero byte, which urlSet relies on.
    const std::string text(url);
    if (library->urlSet(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return "is not a complete URL (expected https://host/path)";
    }
    return CheckServiceAddress(PartOf(*library, parsed.get(), CURLUPART_SCHEME),
                               PartOf(*library, parsed.get(), CURLUPART_HOST));
}

}  // namespace Platform

#endif

namespace Platform {

// Also in the browser: it needs no network library.
std::string HttpClient::EscapeQueryValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // char may be signed: a byte such as 0xC3 would then be negative and give a negative index
        // into HEX.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            constexpr const char* HEX = "0123456789ABCDEF";
            escaped += '%';
            // High half first: a space is 0x20 and becomes "%20". UTF-8 text is escaped byte by
            // byte, so 0xC3 0xA9 becomes "%C3%A9".
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0f];
        }
    }
    return escaped;
}

}  // namespace Platform
