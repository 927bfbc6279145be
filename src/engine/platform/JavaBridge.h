// JavaBridge: the app's calls into its Java part on Android.
//
// A platform that has a Java side installs a caller; without one (desktops, headless runs)
// every call fails as a Java call would when the class is missing. Tests install callers that
// answer, answer null, or throw.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// A Java call that threw; what() is the Java exception's text.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaBridge {
public:
    JavaBridge() = delete;

    // Calls the static method `method` of the class `className` with no arguments and
    // returns its string; nullopt stands for Java's null. Throws JavaException.
    using StaticStringCaller = std::function<std::optional<std::string>(
        const std::string& className, const std::string& method)>;

    static std::optional<std::string> CallStaticString(const std::string& className,
                                                       const std::string& method);
    // Installs the platform's caller; an empty function removes it.
    static void Install(StaticStringCaller caller);
    static bool Installed();

    // Asks the package manager of the current activity for the launch intent of
    // `packageName`: true when it answered one. Throws JavaException.
    using LaunchIntentQuery = std::function<bool(const std::string& packageName)>;
    static bool HasLaunchIntent(const std::string& packageName);
    static void InstallLaunchIntentQuery(LaunchIntentQuery query);
};

}  // namespace engine
