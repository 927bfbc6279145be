#include "support/AppProcess.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

RunResult RunApp(const std::string& arguments, const std::string& prefix) {
    RunResult result;
    const std::string sheetHost = arguments.find("--sheet-host") == std::string::npos
                                      ? " --sheet-host http://127.0.0.1:9"
                                      : "";
    const std::string command = prefix + MERRYLARKS_BINARY + " " + arguments + sheetHost + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        result.output += buffer.data();
    }
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

}  // namespace testing_support
