/*
 * Rebuilds the engine's list of resource folders from scratch, trying up to three candidates in a
 * fixed order and leaving out those that do not exist or are already listed.
 */
#include "app/ResourceFolders.h"

#include <system_error>

#include "engine/core/Resources.h"

void UseAppResourceFolders(const std::filesystem::path& binaryFolder) {
    engine::Resources::ClearFolders();
    const auto addIfThere = [](const std::filesystem::path& folder) {
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
            return;
        }
        // Two candidates can be one folder spelled differently, so the file system is asked
        // instead of comparing text.
        for (const auto& known : engine::Resources::Folders()) {
            if (std::filesystem::equivalent(known, folder, ec)) {
                return;
            }
        }
        engine::Resources::AddFolder(folder);
    };
    if (!binaryFolder.empty()) {
        addIfThere(binaryFolder / "Resources");
    }
    addIfThere(MERRYLARKS_BUILD_RESOURCES);
    addIfThere(MERRYLARKS_SOURCE_RESOURCES);
}
