#include "platform/services/curl_library.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <mutex>

namespace Platform {
namespace {

// Debian's two builds of libcurl 4 (OpenSSL and GnuTLS) have the same interface.
constexpr const char* CURL_LIBRARY_NAMES[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

template <class Function>
bool BindCurlFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

struct LoadedCurl {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

LoadedCurl OpenCurl() {
    LoadedCurl loaded;
    void* handle = nullptr;
    for (const char* name : CURL_LIBRARY_NAMES) {
        handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            break;
        }
    }
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        loaded.error = std::string("libcurl cannot be opened (") +
                       (reason != nullptr ? reason : "not found") + "); install libcurl4";
        return loaded;
    }
    CurlLibrary& curl = loaded.library;
    const bool bound = BindCurlFunction(handle, "curl_global_init", curl.globalInit) &&
                       BindCurlFunction(handle, "curl_easy_init", curl.easyInit) &&
                       BindCurlFunction(handle, "curl_easy_cleanup", curl.easyCleanup) &&
                       BindCurlFunction(handle, "curl_easy_setopt", curl.easySetopt) &&
                       BindCurlFunction(handle, "curl_easy_perform", curl.easyPerform) &&
                       BindCurlFunction(handle, "curl_easy_getinfo", curl.easyGetinfo) &&
                       BindCurlFunction(handle, "curl_easy_strerror", curl.easyStrerror) &&
                       BindCurlFunction(handle, "curl_slist_append", curl.slistAppend) &&
                       BindCurlFunction(handle, "curl_slist_free_all", curl.slistFreeAll) &&
                       BindCurlFunction(handle, "curl_free", curl.free) &&
                       BindCurlFunction(handle, "curl_url", curl.url) &&
                       BindCurlFunction(handle, "curl_url_cleanup", curl.urlCleanup) &&
                       BindCurlFunction(handle, "curl_url_get", curl.urlGet) &&
                       BindCurlFunction(handle, "curl_url_set", curl.urlSet);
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

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static const LoadedCurl loaded = OpenCurl();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace Platform

#endif
