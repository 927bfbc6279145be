// The launch address over any text: its arguments are read, and the start language is chosen
// from its "language" argument as a run would.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Platform.h"
#include "localization/CustomLocalization.h"
#include "toolkit/LocalizationTable.h"
#include "util/web/WebUtils.h"

namespace {

// The header row names the languages that the check at the end of the target accepts, so the two
// must change together.
constexpr const char* kTable =
    "LanguageEnglish,English,Latvian,Russian\n"
    "app.title,Merry Larks,Merry Larks,Merry Larks\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    engine::Platform::Current().Facts().launchAddress = std::string(fuzz::Text(data, size));
    // Both ways of reading must agree, so a key listed twice with different values would fail here
    // too.
    for (const auto& [key, value] : WebUtils::GetWebArguments()) {
        if (WebUtils::GetWebArgument(key) != value) {
            fuzz::Fail("an argument reads differently by its key: " + key);
        }
    }
    // The hook is set before the language is detected, so that the game table comes from kTable;
    // for any other name it answers that there is no table.
    toolkit::LocalizationTable::SetLoadHook(
        [](const std::string& name) -> std::optional<std::string> {
            if (name == toolkit::LocalizationTable::kGameTable) {
                return kTable;
            }
            return std::nullopt;
        });
    const std::string language = CustomLocalization::DetectLanguage({});
    // Whatever the address asks for, even an unknown language or none, the choice must be one of
    // these names; an empty string is a finding too.
    if (language != "English" && language != "Latvian" && language != "Russian") {
        fuzz::Fail("the start language is none of the app's: " + language);
    }
    return 0;
}
