#pragma once

#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <string>

namespace Platform {

// libcurl, opened on first use instead of at launch: with its two dozen libraries it would add about
// 12 ms to every start before the first frame, for transfers that begin later, on worker threads.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;

    // The library, opened and initialised once (any thread); nullptr when it cannot be opened, with
    // the reason in `error`.
    static const CurlLibrary* Get(std::string& error);
};

}  // namespace Platform

#endif
