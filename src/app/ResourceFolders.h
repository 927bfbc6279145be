// Where the app finds its resources: next to the binary, in the build's baked resources, then
// in the project's own sources.
#pragma once

#include <filesystem>

void UseAppResourceFolders(const std::filesystem::path& binaryFolder = {});
