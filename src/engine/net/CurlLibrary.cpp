#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace engine {
namespace {

struct State {
    std::string file = kCurlLibraryFile;
    bool tried = false;  // since the file was named
    bool usable = false;
    std::string problem;
    // Bound once, from the first file that opens, and kept for the process: the library is
    // never unloaded, so transfers made through it stay valid whatever file is named later.
    bool bound = false;
    CurlLibrary library;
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
    void* object = dlopen(s.file.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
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
    Log::Warning("WebRequest: " + s.problem + "; web requests fail");
}

const StaticReset kReset(ResetLayer::Engine, "CurlLibrary",
                         [] { CurlLibrary::SetFileName(kCurlLibraryFile); });

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    State& s = S();
    if (!s.tried) {
        Open(s);
    }
    return s.usable ? &s.library : nullptr;
}

void CurlLibrary::SetFileName(std::string file) {
    State& s = S();
    if (file != s.file || !s.usable) {
        s.file = std::move(file);
        s.tried = false;
        s.usable = false;
    }
}

const std::string& CurlLibrary::Problem() {
    return S().problem;
}

}  // namespace engine
