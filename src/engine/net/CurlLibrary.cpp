#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <thread>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace engine {
namespace {

// curl's libraries bind their symbols among themselves first instead of searching every
// library the app already has for each one: that makes opening them three times faster than
// the usual order, and faster than linking them. Sanitizer builds keep the usual order, as
// their run-times must see every call (and refuse such libraries).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MERRYLARKS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define MERRYLARKS_SANITIZED 1
#endif
#endif
#ifdef MERRYLARKS_SANITIZED
constexpr int kOwnLibrariesFirst = 0;
#else
constexpr int kOwnLibrariesFirst = RTLD_DEEPBIND;
#endif

struct State {
    ~State() {
        if (opening.joinable()) {
            opening.join();
        }
    }
    std::string file = kCurlLibraryFile;
    bool tried = false;  // since the file was named
    bool usable = false;
    std::string problem;
    // Bound once, from the first file that opens, and kept for the process: the library is
    // never unloaded, so transfers made through it stay valid whatever file is named later.
    bool bound = false;
    CurlLibrary library;
    // Opening in the background: Open() on the helper thread. The main thread touches the
    // state above only after joining it. A thread of its own, not a BackgroundJob: those are
    // the app's outside work, which runs wait for and count.
    std::thread opening;
};

State& S() {
    static State state;
    return state;
}

template <typename Function>
bool Bind(void* object, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(object, name));
    return function != nullptr;
}

bool BindAll(void* o, CurlLibrary& l) {
    return Bind(o, "curl_global_init", l.globalInit) && Bind(o, "curl_multi_init", l.multiInit) &&
           Bind(o, "curl_multi_cleanup", l.multiCleanup) &&
           Bind(o, "curl_multi_add_handle", l.multiAddHandle) &&
           Bind(o, "curl_multi_remove_handle", l.multiRemoveHandle) &&
           Bind(o, "curl_multi_perform", l.multiPerform) &&
           Bind(o, "curl_multi_info_read", l.multiInfoRead) &&
           Bind(o, "curl_multi_poll", l.multiPoll) && Bind(o, "curl_easy_init", l.easyInit) &&
           Bind(o, "curl_easy_cleanup", l.easyCleanup) &&
           Bind(o, "curl_easy_setopt", l.easySetopt) &&
           Bind(o, "curl_easy_getinfo", l.easyGetinfo) &&
           Bind(o, "curl_easy_strerror", l.easyStrerror) && Bind(o, "curl_url", l.url) &&
           Bind(o, "curl_url_set", l.urlSet) && Bind(o, "curl_url_get", l.urlGet) &&
           Bind(o, "curl_url_cleanup", l.urlCleanup) && Bind(o, "curl_free", l.free);
}

void Open(State& s) {
    s.tried = true;
    s.usable = false;
    void* object =
        dlopen(s.file.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE | kOwnLibrariesFirst);
    if (!object) {
        const char* reason = dlerror();
        s.problem = "cannot open " + s.file + " (" + (reason ? reason : "unknown reason") + ")";
    } else if (s.bound) {
        s.usable = true;
    } else {
        CurlLibrary bound;
        if (BindAll(object, bound)) {
            s.library = bound;
            s.bound = s.usable = true;
            s.library.globalInit(CURL_GLOBAL_DEFAULT);
        } else {
            s.problem = s.file + " lacks a function that web requests need";
        }
    }
    if (s.usable) {
        s.problem.clear();
        return;
    }
    if (object) {
        dlclose(object);
    }
}

// Ends a background opening: waits for it, and logs its failure on the main thread.
void Settle(State& s) {
    if (s.opening.joinable()) {
        s.opening.join();
        if (!s.usable) {
            Log::Warning("WebRequest: " + s.problem + "; web requests fail");
        }
    }
}

const StaticReset kReset(ResetLayer::Engine, "CurlLibrary",
                         [] { CurlLibrary::SetFileName(kCurlLibraryFile); });

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    State& s = S();
    Settle(s);
    if (!s.tried) {
        Open(s);
        if (!s.usable) {
            Log::Warning("WebRequest: " + s.problem + "; web requests fail");
        }
    }
    return s.usable ? &s.library : nullptr;
}

void CurlLibrary::OpenInBackground() {
    State& s = S();
    if (s.opening.joinable() || s.tried) {
        return;
    }
    s.tried = true;  // the job's Open() sets it again, and owns the state until it is done
    s.opening = std::thread([&s] { Open(s); });
}

void CurlLibrary::SetFileName(std::string file) {
    State& s = S();
    Settle(s);
    if (file != s.file || !s.usable) {
        s.file = std::move(file);
        s.tried = false;
        s.usable = false;
    }
}

const std::string& CurlLibrary::Problem() {
    State& s = S();
    Settle(s);
    return s.problem;
}

}  // namespace engine
