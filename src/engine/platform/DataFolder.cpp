/*
 * Works out the data folder's path from the environment, without creating the folder.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataFolder() {
    std::filesystem::path base;
    // Set but empty counts as unset, since an empty base would make the path relative.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / kOrganisationFolder / kAppFolder;
}

}  // namespace engine
