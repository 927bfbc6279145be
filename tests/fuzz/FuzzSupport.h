// What every fuzz target shares: a clean start for each input, and a folder of its own for
// the targets that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Puts every static of the app back to its first-use state when it starts and again when it
// ends, so that one input never changes how the next one is read and each input frees what it
// took (libFuzzer's leak check runs after every input that does not). It also keeps the log off
// stderr: bad input is answered with log lines, and printing them would slow a run down.
class CleanRun {
public:
    CleanRun();
    ~CleanRun();
    CleanRun(const CleanRun&) = delete;
    CleanRun& operator=(const CleanRun&) = delete;
};

std::string_view Text(const std::uint8_t* data, std::size_t size);

// The pieces of `text` between NUL bytes: how a target that reads several documents takes
// them from one input. Text without a NUL is one piece, so a real file seeds it as it is.
std::vector<std::string_view> Pieces(std::string_view text);

// This process's own temporary folder, emptied on every call; removed when the run ends.
const std::filesystem::path& EmptyFolder();

// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// A broken promise of the code under test: reported, then the run stops as a finding.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
