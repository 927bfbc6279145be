// The app's per-user data folder: $XDG_DATA_HOME/<org>/<app>/ (or ~/.local/share/...), the
// same place the windowed backend's system call answers on Linux.
#pragma once

#include <filesystem>

namespace engine {

inline constexpr const char* kOrganisationFolder = "MerryLarks";
inline constexpr const char* kAppFolder = "merrylarks";

std::filesystem::path DefaultDataFolder();

}  // namespace engine
