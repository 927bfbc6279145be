// CurlLibrary: libcurl, opened when the first web request starts.
//
// Most runs show their first frame before any request goes out, and libcurl brings its TLS,
// Kerberos, LDAP and SSH libraries with it; binding all of them at start-up cost more than
// the rest of the start-up together. So the app does not link libcurl but opens it on first
// use. When it cannot be opened, that is logged once and every request fails as an
// unreachable server would.
//
// Opening it takes about a frame's time, so the web pump has it opened on a thread of its own
// (OpenInBackground) a frame before it needs it.
//
// Main thread only, as WebRequest is (the opening itself runs on the helper thread).
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) free = nullptr;

    // The library, opened (and globally initialised) on the first call, or once an opening in
    // the background has ended (it waits for that); null when it cannot be opened.
    static const CurlLibrary* Get();
    // Starts opening the library on a helper thread, unless it is open, failed or on its way.
    static void OpenInBackground();
    // The file that Get() opens while none is open yet (tests name a missing one).
    static void SetFileName(std::string file);
    // Why the last Get() found no library; empty while one is open.
    static const std::string& Problem();
};

inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

}  // namespace engine
