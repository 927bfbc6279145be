/*
 * Bounded reads, whole-file replacement, appends and folder creation over the standard library.
 * File-system queries go through the std::error_code overloads and streams are tested by their
 * state, so failures come back as false or nullopt. Read, Replace and Append put a short reason
 * through Tell, taken from the error_code or from errno. No state is kept between calls.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

// A null `why` means the caller wants no reason, so the text is dropped.
void Tell(std::string* why, std::string text) {
    if (why) {
        *why = std::move(text);
    }
}

std::string SystemReason() {
    return errno ? std::strerror(errno) : std::string("unknown error");
}

}  // namespace

bool Files::IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::optional<std::string> Files::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                       std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Tells a folder or other non-regular entry apart from a path where nothing exists.
        Tell(why, std::filesystem::exists(file, ec) ? "not a file" : "no such file");
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        Tell(why, ec.message());
        return std::nullopt;
    }
    // A file of exactly `maxBytes` is still accepted; the loop below applies the same bound to the
    // bytes really read.
    if (size > maxBytes) {
        Tell(why, "too large");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Tell(why, SystemReason());
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: the file may grow or shrink meanwhile,
    // and the bound still holds.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    // The last chunk is usually short: read() then fails but gcount() is above zero, so the tail
    // is still kept. 20000 bytes come as 16384, then 3616, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(in.gcount()) > maxBytes) {
            Tell(why, "too large");
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        Tell(why, SystemReason());
        return std::nullopt;
    }
    return bytes;
}

bool Files::Replace(const std::filesystem::path& file, std::string_view bytes, std::string* why) {
    std::filesystem::path temporary = file;
    // Appends to the name itself, so "a.txt" becomes "a.txt.partial" in the same folder, where a
    // rename need not cross file systems.
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the one test below covers a failed open,
        // write or flush, and it happens before the rename.
        out.close();
        if (!out) {
            Tell(why, "cannot write " + temporary.string() + ": " + SystemReason());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Tell(why, ec.message());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool Files::Append(const std::filesystem::path& file, std::string_view bytes, std::string* why) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, a write error could first show in the destructor, after success was
    // returned.
    out.flush();
    if (!out) {
        Tell(why, SystemReason());
        return false;
    }
    return true;
}

bool Files::MakeFolder(const std::filesystem::path& folder) {
    // An empty path, such as the parent of a bare file name, needs no folder.
    if (folder.empty()) {
        return true;
    }
    std::error_code ec;
    // The result is ignored because it is also false when the folder already exists; the check
    // below decides.
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace engine
