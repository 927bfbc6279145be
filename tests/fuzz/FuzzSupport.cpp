/*
 * Carries the steps that fuzz targets share around a single input: resetting the app's state,
 * viewing the bytes as text, keeping scratch files and stopping on a finding. A CleanRun declared
 * first in a target resets again on every return, after the locals declared later are gone. Text
 * and Pieces copy nothing, so their views last only as long as the fuzzer's buffer.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "support/TempFolder.h"

namespace fuzz {

CleanRun::CleanRun() {
    engine::ResetRegistry::ResetAll();
    // Set after the reset, so the echo ends up off whatever the reset did to the log.
    engine::Log::SetEchoToStderr(false);
}

CleanRun::~CleanRun() {
    engine::ResetRegistry::ResetAll();
    engine::Log::SetEchoToStderr(false);
}

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    // Empty pieces are kept: "a", NUL, NUL, "b" gives "a", "" and "b", and a closing NUL adds an
    // empty last piece.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\0', start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

const std::filesystem::path& EmptyFolder() {
    static const testing_support::TempFolder folder("merrylarks-fuzz");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    return folder.Path();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    // An abort, unlike a return, makes libFuzzer report the input as a crash and save it.
    std::abort();
}

}  // namespace fuzz
