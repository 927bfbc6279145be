/*
 * Turns the arguments into a CommandLine and builds the help text. Parse() walks the arguments
 * once, storing what each flag gives in its field or setting an error that ends the walk; the
 * checks that compare several flags come after the loop, so flags may be given in any order. The
 * helpers on top read numbers strictly, from the first character to the last. A caller has to look
 * at the error before using the result, because a failed parse still returns the fields filled so
 * far. Usage() takes its script examples from ScriptExamples(), so the two cannot differ.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "app/script/ScriptRunner.h"

namespace {

// from_chars takes no leading space or plus sign and reports a number too big for an int, so
// "99999999999" fails instead of wrapping. The pointer test refuses trailing text ("12a" stops at
// the a) and the last test refuses "-3", which does parse. `out` may hold the refused number by
// then, so callers must go by the result.
bool ParseCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// "720x1280": two positive sizes of at most 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // For "720x1280" x is 3, which gives "720" and "1280". A second x stays in the height's text,
    // where ParseCount refuses it, as it does the empty height of "720x".
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    // ParseCount lets 0 through, so the sizes need their own test for being positive.
    return ParseCount(text.substr(0, x), width) && ParseCount(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// "0,88,0,34": four insets, none negative nor wider than the largest screen (so that their
// sums cannot overflow).
bool ParseInsets(const std::string& text, int (&insets)[4]) {
    // `start` is where the current number begins: for "0,88,0,34" it goes 0, 2, 5, 7 and ends at
    // 10, one past the text's size of 9.
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth number runs to the end of the text instead of to a comma. A fifth one
        // therefore leaves "34,5" to ParseCount, which refuses it; with fewer than four, the
        // search finds no comma and the list fails.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseCount(text.substr(start, comma - start), insets[i]) || insets[i] > 16384) {
            return false;
        }
        start = comma + 1;
    }
    return start == text.size() + 1;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    error.clear();
    // The walk stops at the first error, so a later argument cannot replace its message. When a
    // flag with a value is repeated, the last value stands.
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& arg = args[i];
        // A flag is never a value: "--screenshot --headless" lacks its file name.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string& next = args[i + 1];
            // A dash followed by a letter or another dash marks a flag, so "-5" and a lone "-"
            // pass as values: "--frames -5" gets the message about whole numbers, not this one.
            // The cast is needed because isalpha is undefined for negative char values.
            if (next.size() > 1 && next[0] == '-' &&
                (next[1] == '-' || std::isalpha(static_cast<unsigned char>(next[1])))) {
                error = arg + " needs a value, not the flag " + args[i + 1];
                return std::nullopt;
            }
            // Moving i on consumes the value, so that the loop does not read it as an option next.
            // Each flag may therefore call value() only once.
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a mistake further along still sets the error.
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--gallery") {
            line.gallery = true;
        } else if (arg == "--frames") {
            // An empty `v` means that value() has already set the error; skipping the check keeps
            // that message.
            if (auto v = value(); v && !ParseCount(*v, line.frames)) {
                error = "--frames needs a whole number of frames, not \"" + *v + "\"";
            }
        } else if (arg == "--data-dir") {
            if (auto v = value()) {
                line.dataDir = *v;
            }
        } else if (arg == "--pictures-dir") {
            if (const auto v = value()) {
                line.picturesDir = *v;
            }
        } else if (arg == "--screen") {
            if (auto v = value(); v && !ParseSize(*v, line.screenWidth, line.screenHeight)) {
                error = "--screen needs a size such as 720x1280, not \"" + *v + "\"";
            }
        } else if (arg == "--safe-area") {
            // The insets are read into an array of their own, so a malformed list leaves those in
            // `line` as they were.
            int insets[4] = {0, 0, 0, 0};
            if (auto v = value(); v && !ParseInsets(*v, insets)) {
                error =
                    "--safe-area needs four insets in pixels such as 0,88,0,34, not \"" + *v + "\"";
            } else {
                line.safeLeft = insets[0];
                line.safeTop = insets[1];
                line.safeRight = insets[2];
                line.safeBottom = insets[3];
            }
        } else if (arg == "--rotate-after") {
            if (auto v = value()) {
                char* end = nullptr;
                const double seconds = std::strtod(v->c_str(), &end);
                // The empty text needs its own test: strtod converts nothing there, yet `end`
                // points at the terminator just as after a complete number. The range test is
                // negated so that "nan", which strtod accepts, is refused too, since both
                // comparisons with it are false.
                if (v->empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) {
                    error = "--rotate-after needs a number of seconds from 0 to 3600, not \"" + *v +
                            "\"";
                } else {
                    line.rotateAfter = seconds;
                }
            }
        } else if (arg == "--script") {
            if (auto v = value()) {
                line.script = *v;
                line.headless = true;
            }
        } else if (arg == "--tour") {
            if (auto v = value()) {
                line.tour = *v;
                line.headless = true;
            }
        } else if (arg == "--screenshot") {
            if (auto v = value()) {
                // The name is tested now because the picture is saved only at the end of the run,
                // when a refusal would come too late.
                if (!ScriptRunner::IsPngName(*v)) {
                    error =
                        "--screenshot saves PNG pictures only: give a name ending in .png, "
                        "not \"" +
                        *v + "\"";
                }
                line.screenshot = *v;
            }
        } else if (arg == "--report") {
            if (auto v = value()) {
                line.report = *v;
            }
        } else if (arg == "--language") {
            if (auto v = value()) {
                // The match is exact, capitals included, so "english" is refused.
                // --system-language has no such list and takes whatever name it is given.
                if (*v != "English" && *v != "Latvian" && *v != "Russian") {
                    error = "--language takes English, Latvian or Russian, not \"" + *v + "\"";
                }
                line.language = *v;
            }
        } else if (arg == "--sheet-host") {
            if (auto v = value()) {
                // Only the scheme is checked, and only in lower case; the rest of the address is
                // kept as given.
                if (!v->starts_with("http://") && !v->starts_with("https://")) {
                    error = "--sheet-host needs an http:// or https:// address, not \"" + *v + "\"";
                }
                line.sheetHost = *v;
            }
        } else if (arg == "--ad-host") {
            if (auto v = value()) {
                if (!v->starts_with("http://") && !v->starts_with("https://")) {
                    error = "--ad-host needs an http:// or https:// address, not \"" + *v + "\"";
                }
                line.adHost = *v;
            }
        } else if (arg == "--authoring") {
            line.authoring = true;
            line.headless = true;
        } else if (arg == "--system-language") {
            if (auto v = value()) {
                line.systemLanguage = *v;
            }
        } else {
            error = "unknown option " + arg;
        }
    }
    // This waits for the end of the loop because --screen may follow --safe-area. At least one
    // pixel must remain each way: on a screen 720 wide, left and right insets of 400 and 320 add
    // up to 720 and are refused, while 400 and 319 pass. Testing `error` first keeps an earlier
    // message.
    if (error.empty() && (std::int64_t{line.safeLeft} + line.safeRight >= line.screenWidth ||
                          std::int64_t{line.safeTop} + line.safeBottom >= line.screenHeight)) {
        error = "--safe-area leaves no room on a " + std::to_string(line.screenWidth) + "x" +
                std::to_string(line.screenHeight) + " screen";
    }
    // --tour conflicts with two other flags; both tests read the finished line, so it does not
    // matter which flag came first.
    if (error.empty() && line.tour && line.gallery) {
        error = "--tour walks the app's own screens; leave out --gallery";
    }
    if (error.empty() && line.tour && line.dataDir) {
        error =
            "--tour starts from a fresh data folder of its own each time; leave out "
            "--data-dir";
    }
    return line;
}

const std::vector<std::string>& CommandLine::ScriptExamples() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for callers.
    static const std::vector<std::string> examples = {
        "wait 2.5",
        "tap UI/MainMenu/Cards/ButtonImagination",
        "scroll UI/Selection/List/View 300",
        "tap UI/Selection/List/View/Grid/SongEntry#3",
        "drag UI/Play/Player/Slider 0.5",
        "key space",
        "settle",
        "shot NAME.png",
        "report FILE.json",
    };
    return examples;
}

std::string CommandLine::Usage() {
    std::string examples;
    for (const std::string& example : ScriptExamples()) {
        examples += "                            " + example + "\n";
    }
    // The defaults written out here (180 frames, 720x1280) repeat the initial values in
    // CommandLine, so a change to one has to be made in both. A new flag likewise needs a line
    // here besides its branch in Parse().
    return "Usage: merrylarks [options]\n"
           "\n"
           "  --help                  show this list and exit\n"
           "  --headless              run without a window on a virtual clock\n"
           "  --gallery               open on the gallery of every text effect and tween at\n"
           "                          work (also a long press on the credits' logo)\n"
           "  --frames N              with --headless: run N frames (60 a second), then exit\n"
           "                          (default 180)\n"
           "  --data-dir DIR          keep preferences in DIR instead of the per-user data\n"
           "                          folder\n"
           "  --pictures-dir DIR      save Scroll Lock screenshots in DIR (default: the user's\n"
           "                          pictures folder, or DATA_DIR/Pictures with --data-dir)\n"
           "  --system-language NAME  pretend the device's language is NAME, a language name\n"
           "                          such as German, Latvian or Russian\n"
           "  --language NAME         start in English, Latvian or Russian (kept as the choice)\n"
           "  --screen WxH            the window's size in pixels (default 720x1280)\n"
           "  --safe-area L,T,R,B     pretend the screen has a notch: insets of the safe area\n"
           "                          from the left, top, right and bottom edges, in pixels\n"
           "  --rotate-after SECONDS  turn the device a quarter that many seconds into the run\n"
           "                          (width and height swap, the notch goes to the side)\n"
           "  --screenshot FILE.png   save the last frame as a PNG picture (a window's when it\n"
           "                          closes; only .png names are taken)\n"
           "  --report FILE.json      write what the last frame shows, each widget's place\n"
           "                          in screen pixels (a window's when it closes)\n"
           "  --script FILE           run headless, driven by FILE, one step a line, such as\n" +
           examples +
           "                          (settle: until the downloads are through; scroll: a finger\n"
           "                          drag up by that many units; shots and reports go to the\n"
           "                          current folder); a bad line stops the run with its line\n"
           "                          number and exit status 1\n"
           "  --tour DIR              run the app's own tour headless (every screen, a game\n"
           "                          played, settings in each language) from a fresh data\n"
           "                          folder and write its screenshots and reports into DIR\n"
           "  --sheet-host URL        fetch the localization tables from URL (such as\n"
           "                          http://127.0.0.1:8765 of tools/dev-server) instead of\n"
           "                          the published spreadsheet\n"
           "  --ad-host URL           take the house ads from the ad server at URL (such as\n"
           "                          http://127.0.0.1:8780 of tools/dev-server); without it a\n"
           "                          window uses the maker's server and a headless run shows\n"
           "                          no house ads\n"
           "  --authoring             run in the project's root folder: fetch both tables\n"
           "                          into Assets/Resources/*.csv, then exit (1 when a table\n"
           "                          could not be fetched)\n"
           "\n"
           "SIGTERM or SIGINT (Ctrl-C) ends any run as a normal quit does, choices saved; the\n"
           "exit status is then 128 + the signal's number (143 or 130).\n";
}
