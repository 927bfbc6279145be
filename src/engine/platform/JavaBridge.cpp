/*
 * Forwards calls to two replaceable std::function slots, one for static string methods and one for
 * launch intent queries. An empty slot stands for a platform without Java and makes the call throw
 * JavaException. The engine reset empties both slots, so a caller must be installed again
 * afterwards.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/ResetRegistry.h"

namespace engine {
namespace {

// A function-local static is built on first use, so installing during another file's static
// initialisation still finds a constructed slot.
JavaBridge::StaticStringCaller& Caller() {
    static JavaBridge::StaticStringCaller caller;
    return caller;
}

JavaBridge::LaunchIntentQuery& LaunchQuery() {
    static JavaBridge::LaunchIntentQuery query;
    return query;
}

const StaticReset kReset(ResetLayer::Engine, "JavaBridge", [] {
    Caller() = nullptr;
    LaunchQuery() = nullptr;
});

}  // namespace

std::optional<std::string> JavaBridge::CallStaticString(const std::string& className,
                                                        const std::string& method) {
    if (!Caller()) {
        throw JavaException("java.lang.ClassNotFoundException: " + className +
                            " (there is no Java side on this platform)");
    }
    return Caller()(className, method);
}

void JavaBridge::Install(StaticStringCaller caller) {
    Caller() = std::move(caller);
}

bool JavaBridge::Installed() {
    return static_cast<bool>(Caller());
}

bool JavaBridge::HasLaunchIntent(const std::string& packageName) {
    if (!LaunchQuery()) {
        throw JavaException("no current activity (there is no Java side on this platform)");
    }
    return LaunchQuery()(packageName);
}

void JavaBridge::InstallLaunchIntentQuery(LaunchIntentQuery query) {
    LaunchQuery() = std::move(query);
}

}  // namespace engine
