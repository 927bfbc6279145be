// Resources: what the app loads by path ("Localization", "English/WhatIf", "ui/UIRoot").
//
// Object templates are registered in code. Files are looked up under the resource folders,
// in the order they were added (the build's baked resources first, then the sources'), by the
// path plus one of the extensions the caller accepts, so callers never name a file type.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectTemplate;

class Resources {
public:
    // Registers (or replaces) the template at `path`; the template's name is the last part of
    // the path.
    static void RegisterTemplate(const std::string& path,
                                 std::function<void(class SceneObject&)> builder);
    // The template at `path`, or nullptr (with no log line; callers decide how bad it is).
    static const ObjectTemplate* LoadTemplate(const std::string& path);

    static void AddFolder(const std::filesystem::path& folder);
    static void ClearFolders();
    static const std::vector<std::filesystem::path>& Folders();

    // The first existing file for `path` + one of `extensions` (each with its dot, or empty),
    // folder by folder. A path that climbs out of the folders ("..", absolute) finds nothing.
    static std::optional<std::filesystem::path> FindFile(
        std::string_view path, std::initializer_list<std::string_view> extensions);
    // The bytes of a text resource (.csv, .txt or .bytes); nullopt when there is none or it
    // cannot be read (logged).
    static std::optional<std::string> LoadText(std::string_view path);
    // Files larger than this are refused rather than read into memory.
    static constexpr std::uintmax_t kMaxTextBytes = 256u * 1024u * 1024u;
};

}  // namespace engine
