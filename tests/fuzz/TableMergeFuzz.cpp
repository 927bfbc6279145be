// A downloaded table applied over the built-in one, as a run does with the sheet's reply: the
// input's first piece (up to a NUL byte) is the built-in game table, the second the reply.
// The reply goes through the same check a download does, and the merged table is read by the
// localization table in every language it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Resources.h"
#include "localization/LocalizationsDownloader.h"
#include "toolkit/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::vector<std::string_view> pieces = fuzz::Pieces(fuzz::Text(data, size));
    const std::filesystem::path& folder = fuzz::EmptyFolder();
    fuzz::WriteFile(folder / "Localization.csv", pieces[0]);
    // The resource folders keep through the static reset: this input's folder is the only one.
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(folder);

    using Downloader = LocalizationsDownloader;
    const std::string reply(pieces.size() > 1 ? pieces[1] : std::string_view());
    if (Downloader::ValidLocalizationText(reply)) {
        Downloader::SaveToCache(reply, Downloader::kGameCacheKey);
    }
    Downloader::customResourceLoad(Downloader::kGameCacheKey);

    using Table = toolkit::LocalizationTable;
    Table::SetLoadHook(Downloader::customResourceLoad);
    const std::vector<std::string> languages = Table::KnownLanguages();
    for (const std::string& language : languages) {
        Table::SelectLanguage(language);
        Table::Get("menuWelcome.labelText", false);
    }
    engine::Resources::ClearFolders();
    return 0;
}
