#include "app/CommandLine.h"

#include <charconv>

namespace {

bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    error.clear();
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--frames") {
            if (auto v = value(); v && !ParseCount(*v, line.frames)) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
            }
        } else if (arg == "--data-dir") {
            if (auto v = value()) {
                line.dataDir = *v;
            }
        } else if (arg == "--system-language") {
            if (auto v = value()) {
                line.systemLanguage = *v;
            }
        } else {
            error = "unknown option " + arg;
        }
    }
    return line;
}

std::string CommandLine::Usage() {
    return "Usage: merrylarks [options]\n"
           "\n"
           "  --help                  show this list and exit\n"
           "  --headless              run without a window on a virtual clock\n"
           "  --frames N              with --headless: run N frames (60 a second), then exit\n"
           "                          (default 180)\n"
           "  --data-dir DIR          keep preferences in DIR instead of the per-user data\n"
           "                          folder\n"
           "  --system-language NAME  pretend the device's language is NAME, a language name\n"
           "                          such as German, Latvian or Russian\n";
}
