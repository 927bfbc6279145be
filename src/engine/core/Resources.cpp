/*
 * Holds two process-wide tables, templates by path and the list of search folders, and answers
 * lookups from them. Text loading goes through the file search, which first refuses paths that
 * could leave the folders.
 */
#include "engine/core/Resources.h"

#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// Templates live for the whole process: objects built from them keep a pointer to them.
std::map<std::string, std::unique_ptr<ObjectTemplate>>& Templates() {
    // Built on the first call, so templates can be registered from other files' static
    // initializers.
    static std::map<std::string, std::unique_ptr<ObjectTemplate>> templates;
    return templates;
}

std::vector<std::filesystem::path>& FolderList() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

bool StaysInside(std::string_view path) {
    const std::filesystem::path relative(path);
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return false;
    }
    // Compares whole path parts, so "ui/../x" is refused while a file named "a..b" passes.
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

void Resources::RegisterTemplate(const std::string& path,
                                 std::function<void(SceneObject&)> builder) {
    // "ui/UIRoot" gets the name "UIRoot", but the key stays the full path, so "a/X" and "b/X" are
    // two templates that share a name.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto& slot = Templates()[path];
    if (slot) {
        // Keep the object alive for clones made earlier; only its recipe changes.
        *slot = ObjectTemplate(name, std::move(builder));
    } else {
        slot = std::make_unique<ObjectTemplate>(name, std::move(builder));
    }
}

const ObjectTemplate* Resources::LoadTemplate(const std::string& path) {
    const auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : it->second.get();
}

void Resources::AddFolder(const std::filesystem::path& folder) {
    FolderList().push_back(folder);
}

void Resources::ClearFolders() {
    FolderList().clear();
}

const std::vector<std::filesystem::path>& Resources::Folders() {
    return FolderList();
}

std::optional<std::filesystem::path> Resources::FindFile(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!StaysInside(path)) {
        return std::nullopt;
    }
    for (const auto& folder : FolderList()) {
        // Folder order outranks extension order: a .bytes file in the first folder wins over a
        // .csv file in the second.
        for (std::string_view extension : extensions) {
            // The extension is appended, not substituted, so "v1.2" with ".txt" looks for
            // "v1.2.txt".
            std::filesystem::path candidate = folder / (std::string(path) + std::string(extension));
            if (Files::IsFile(candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = FindFile(path, {".csv", ".txt", ".bytes", ""});
    // A missing file is reported only by the empty result; the log line is kept for a file that
    // exists but cannot be read.
    if (!file) {
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> bytes = Files::Read(*file, kMaxTextBytes, &why);
    if (!bytes) {
        Log::Error("Resources: cannot read " + file->string() + ": " + why);
    }
    return bytes;
}

}  // namespace engine
