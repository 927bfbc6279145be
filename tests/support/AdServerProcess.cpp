/*
 * Starts the ad server as a child process and learns its address from its log; the report comes
 * from a second, short run of the same binary on the same database file.
 */
#include "support/AdServerProcess.h"

#include <array>
#include <cstdio>

namespace testing_support {

AdServerProcess::AdServerProcess(const std::filesystem::path& folder)
    : database_(folder / "adserver.sqlite3") {
    process_ = std::make_unique<ChildProcess>(
        MERRYLARKS_ADSERVER_BINARY,
        std::vector<std::string>{"--port", "0", "--database", database_.string()}, folder);
    constexpr const char* kListening = "listening on ";
    if (process_->WaitFor([&] { return process_->Output().find(kListening) != std::string::npos; },
                          30)) {
        const std::string& log = process_->Output();
        const std::size_t from = log.find(kListening) + std::string(kListening).size();
        url_ = log.substr(from, log.find('\n', from) - from);
    }
}

std::string AdServerProcess::Report() const {
    const std::string command = std::string(MERRYLARKS_ADSERVER_BINARY) + " --report --database '" +
                                database_.string() + "' 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) {
            text += buffer.data();
        }
        pclose(pipe);
    }
    return text;
}

}  // namespace testing_support
