// The localization table over any tables: the pieces of the input (split at NUL bytes) are
// the game table, the engine table and the one-language table of the language asked for; then
// every language is chosen in turn and texts are read and formatted.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "toolkit/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::vector<std::string_view> pieces = fuzz::Pieces(fuzz::Text(data, size));
    const auto piece = [&](std::size_t i) -> std::optional<std::string> {
        if (i >= pieces.size()) {
            return std::nullopt;
        }
        return std::string(pieces[i]);
    };
    using Table = toolkit::LocalizationTable;
    Table::SetLoadHook([&](const std::string& name) {
        if (name == Table::kGameTable) {
            return piece(0);
        }
        return name == Table::kEngineTable ? piece(1) : piece(2);
    });

    const std::vector<std::string> languages = Table::KnownLanguages();
    for (const std::string& language : languages) {
        Table::SelectLanguage(language);
        Table::Get("menuWelcome.labelText", false);
        Table::Find(language);
        Table::Format("playMenu.time", {"1", "2"}, false);
    }
    Table::SetLanguage("Latvian");
    Table::Reload();
    Table::SetLanguage("");
    Table::Get("LanguageEnglish", false);
    return 0;
}
