// Files: the app's one way to the file system, so that every read is bounded, every write that
// replaces a file is whole or not at all, and a file system without a folder or a disk (a
// phone's browser, later) has one place to answer.
//
// Every call answers plainly on failure (no exception): an empty optional or false, with the
// reason in `why` when the caller wants it for its log line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // A regular file (not a folder) is there.
    static bool IsFile(const std::filesystem::path& file);
    // The whole file; none when it is missing, unreadable or longer than `maxBytes`.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* why = nullptr);
    // Replaces the file with `bytes`: written beside it and moved over it, so that a reader
    // (or a crash midway) sees the old file or the new one, never a part. The folder must be
    // there: a table written where no folder is, is a mistake to report, not to paper over.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes,
                        std::string* why = nullptr);
    // Adds `bytes` at the end of the file, making the file (not its folder) when missing.
    static bool Append(const std::filesystem::path& file, std::string_view bytes,
                       std::string* why = nullptr);
    // Makes the folder and its parents; true when it is there afterwards.
    static bool MakeFolder(const std::filesystem::path& folder);
};

}  // namespace engine
