// The command line of merrylarks.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool gallery = false;  // open on the gallery of text effects and tweens
    int frames = 180;      // headless: three seconds at 60 frames a second
    std::optional<std::string> dataDir;
    // Where Scroll Lock saves screenshots; without it DATA_DIR/Pictures with --data-dir, else
    // the user's pictures folder.
    std::optional<std::string> picturesDir;
    std::optional<std::string> systemLanguage;
    std::optional<std::string> language;  // start in this interface language (and keep it)
    int screenWidth = 720;  // --screen WxH: the window's (or headless screen's) size in pixels
    int screenHeight = 1280;
    // --safe-area L,T,R,B: simulated insets of the safe area from each edge, in pixels.
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    // --rotate-after SECONDS: turns the simulated device a quarter that far into the run.
    std::optional<double> rotateAfter;
    std::optional<std::string> screenshot;  // headless: the last frame to this PNG
    // The screen report (what a person sees, with every widget's place) of the last frame.
    std::optional<std::string> report;
    std::optional<std::string> script;  // drives a headless run (implies --headless)
    // Runs the shipped tour into this folder, from a fresh data folder (so not with dataDir).
    std::optional<std::string> tour;
    // Fetch the localization tables from this http(s) server instead of the spreadsheet's.
    std::optional<std::string> sheetHost;
    // The house ads' server; without it, windowed runs use the maker's and headless runs show
    // no house ads.
    std::optional<std::string> adHost;
    // Authoring mode: fetch both tables into the project's files, then exit (implies
    // --headless).
    bool authoring = false;

    // Parses argv[1..]; on a bad flag or value, `error` says what was wrong.
    static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // The script lines that --help shows, in an order that runs as one script from a fresh
    // start (the tests run them so).
    static const std::vector<std::string>& ScriptExamples();
};
