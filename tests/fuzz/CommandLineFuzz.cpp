// The command line over any arguments (the input's pieces between NUL bytes): a bad one is
// named, and a good one gives sizes the app can open a screen with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) {
        for (const std::string_view piece : fuzz::Pieces(fuzz::Text(data, size))) {
            args.emplace_back(piece);
        }
    }
    std::string error;
    const CommandLine line = CommandLine::Parse(args, error);
    if (!error.empty()) {
        return 0;
    }
    if (line.screenWidth <= 0 || line.screenHeight <= 0 || line.screenWidth > 16384 ||
        line.screenHeight > 16384 || line.frames < 0) {
        fuzz::Fail("a screen size or frame count the app cannot use was taken");
    }
    for (const int inset : {line.safeLeft, line.safeTop, line.safeRight, line.safeBottom}) {
        if (inset < 0 || inset > 16384) {
            fuzz::Fail("a safe-area inset out of range was taken");
        }
    }
    return 0;
}
