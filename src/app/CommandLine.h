// The command line of merrylarks.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = 180;  // headless: three seconds at 60 frames a second
    std::optional<std::string> dataDir;
    std::optional<std::string> systemLanguage;

    // Parses argv[1..]; on a bad flag or value, `error` says what was wrong.
    static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
