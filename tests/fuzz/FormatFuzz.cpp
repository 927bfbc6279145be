// Composite formats over any text, as a table text may hold them: texts format alike through
// the toolkit's reader and the app's formatter, and numbers take any pattern.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "toolkit/TextFormat.h"
#include "util/text/FormatUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view format = fuzz::Text(data, size);
    const std::vector<std::string> texts = {"", "Merry", "Ёлка ✓", "{0}"};

    const std::optional<std::string> viaToolkit = toolkit::FormatText(format, texts);
    std::optional<std::string> viaApp;
    try {
        viaApp = FormatUtils::Format(format, {texts[0], texts[1], texts[2], texts[3]});
    } catch (const std::runtime_error&) {
    }
    if (viaToolkit != viaApp) {
        fuzz::Fail("the toolkit and the app format texts differently");
    }

    const std::vector<FormatArg> numbers = {
        std::int64_t{-9'223'372'036'854'775'807 - 1},
        1234.5678,
        -0.5f,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        1e300,
        0,
    };
    try {
        FormatUtils::Format(format, numbers);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
