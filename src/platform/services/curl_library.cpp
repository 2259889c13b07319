/*
 * Loads libcurl at run time and hands out a table of its functions, so a machine without it gets
 * an error text instead of a program that cannot start. The first call of Get runs OpenCurl, which
 * opens the library, binds the functions and initializes curl; later calls reuse that outcome,
 * good or bad.
 */
#include "platform/services/curl_library.h"

#ifndef __EMSCRIPTEN__

#include <mutex>

#include "platform/core/shared_library.h"

namespace Platform {
namespace {

struct LoadedCurl {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

// Each early return leaves `ok` false, so a table that is only partly bound never reaches a caller
// of Get.
LoadedCurl OpenCurl() {
    LoadedCurl loaded;
    std::string reason;
    // Debian's two builds of libcurl 4 (OpenSSL and GnuTLS) have the same interface.
    void* handle = SharedLibrary::Open({"libcurl.so.4", "libcurl-gnutls.so.4"}, reason);
    if (handle == nullptr) {
        loaded.error = "libcurl cannot be opened (" + reason + "); install libcurl4";
        return loaded;
    }
    CurlLibrary& curl = loaded.library;
    // The chain stops at the first function that cannot be bound.
    const bool bound = SharedLibrary::Bind(handle, "curl_global_init", curl.globalInit) &&
                       SharedLibrary::Bind(handle, "curl_easy_init", curl.easyInit) &&
                       SharedLibrary::Bind(handle, "curl_easy_cleanup", curl.easyCleanup) &&
                       SharedLibrary::Bind(handle, "curl_easy_setopt", curl.easySetopt) &&
                       SharedLibrary::Bind(handle, "curl_easy_perform", curl.easyPerform) &&
                       SharedLibrary::Bind(handle, "curl_easy_getinfo", curl.easyGetinfo) &&
                       SharedLibrary::Bind(handle, "curl_easy_strerror", curl.easyStrerror) &&
                       SharedLibrary::Bind(handle, "curl_slist_append", curl.slistAppend) &&
                       SharedLibrary::Bind(handle, "curl_slist_free_all", curl.slistFreeAll) &&
                       SharedLibrary::Bind(handle, "curl_free", curl.free) &&
                       SharedLibrary::Bind(handle, "curl_url", curl.url) &&
                       SharedLibrary::Bind(handle, "curl_url_cleanup", curl.urlCleanup) &&
                       SharedLibrary::Bind(handle, "curl_url_get", curl.urlGet) &&
                       SharedLibrary::Bind(handle, "curl_url_set", curl.urlSet);
    if (!bound) {
        loaded.error = "libcurl lacks a function the game uses; install libcurl 7.80 or later";
        return loaded;
    }
    // Stays open for the run: transfers may be under way on any thread until the process ends.
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    loaded.ok = true;
    return loaded;
}

}  // namespace

// Returns null and fills `error` on failure; on success `error` is left unchanged.
const CurlLibrary* CurlLibrary::Get(std::string& error) {
    // A local static is initialized once even when several threads call at the same time, so
    // curl's global setup runs once and is finished before any caller gets the table. A failure is
    // kept as well: installing libcurl helps only after a restart.
    static const LoadedCurl loaded = OpenCurl();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace Platform

#endif
