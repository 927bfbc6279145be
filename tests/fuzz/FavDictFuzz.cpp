// Stored favourites over any text: loading never stops, and what a load keeps is saved so that
// the next start loads the very same favourites.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/store/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    Config::Init();
    using Store = engine::PreferenceStore;
    Store::SetString(FavManager::kPrefsKey, std::string(fuzz::Text(data, size)));
    const FavManager::FavDict first = FavManager::LoadFavDict();
    FavManager::SaveFavDict();
    const std::string saved = Store::GetString(FavManager::kPrefsKey);

    const FavManager::FavDict second = FavManager::LoadFavDict();
    FavManager::SaveFavDict();
    if (Store::GetString(FavManager::kPrefsKey) != saved) {
        fuzz::Fail("saving what was loaded changes the stored favourites: " + saved);
    }
    if (first != second) {
        fuzz::Fail("the favourites differ after a save and a load: " + saved);
    }
    return 0;
}
