// ProgramFolder: the folder the running binary is in, wherever it was started from (a
// relative path, a link, a folder on PATH), so that the baked resources beside it are found.
#pragma once

#include <filesystem>

namespace sdl {

// Empty when the system cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace sdl
