// The preference file over any bytes: a prefs.db made of the input opens (or is moved aside),
// is read, takes a change, and keeps it across a close and an open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    using Store = engine::PreferenceStore;
    const std::filesystem::path& folder = fuzz::EmptyFolder();
    fuzz::WriteFile(folder / Store::kFileName, fuzz::Text(data, size));

    Store::Open(folder);
    for (const Store::Entry& entry : Store::Entries()) {
        Store::GetString(entry.key);
        Store::GetInt(entry.key);
        Store::GetFloat(entry.key);
    }
    Store::GetString("FavDict");
    Store::SetString("Language", "Russian");
    Store::SetInt("MusicOn", 1);
    Store::Save();
    Store::Close();

    Store::Open(folder);
    if (Store::GetString("Language") != "Russian" || Store::GetInt("MusicOn") != 1) {
        fuzz::Fail("a saved preference was lost across a close and an open");
    }
    Store::Close();
    return 0;
}
