// WebUtils: the launch address and its arguments, opening URLs, and the script calls that a
// hosting page would run.
//
// State: the launch-address arguments, read on first use and kept until the static reset.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

class WebUtils {
public:
    WebUtils() = delete;

    // Whether the app runs inside a web page: only its browser build does.
    static bool IsWebGL() {
#ifdef __EMSCRIPTEN__
        return true;
#else
        return false;
#endif
    }
    // The address the app was launched from, as the platform reports it.
    static std::string GetWebArgumentsAsString();
    // The query arguments of that address, read once and kept: "page?a=1&&b=x=y&c" gives
    // a=1, b=x=y, c="". A key given twice keeps its first value.
    static const std::map<std::string, std::string>& GetWebArguments();
    static std::optional<std::string> GetWebArgument(const std::string& key);
    // The argument as a browser may have written it, decoded: "%52ussian" and "Russian#top"
    // give "Russian", "+" a space. A broken escape is kept as it stands.
    static std::optional<std::string> GetDecodedWebArgument(const std::string& key);

    static void OpenURL(const std::string& url);
    static void OpenUrl(const std::string& url, int w, int h, bool canEmbed = true);
    // The script call that ExternalEval would run: "f()", "f('a')", "f('a','b','c')", with
    // every backslash and single quote of a parameter escaped by a backslash.
    static std::string ExternalEvalCall(std::string_view funcName);
    static std::string ExternalEvalCall(std::string_view funcName, std::string_view param);
    static std::string ExternalEvalCall(std::string_view funcName, std::string_view param1,
                                        std::string_view param2, std::string_view param3);
    // There is no hosting page to run the call in: it is only logged.
    static void ExternalEval(std::string_view funcName);
    static void ExternalEval(std::string_view funcName, std::string_view param);
    static void ExternalEval(std::string_view funcName, std::string_view param1,
                             std::string_view param2, std::string_view param3);
};
