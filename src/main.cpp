// merrylarks: reads the command line, picks a backend, builds the start scene and runs it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/StartScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SystemLanguage.h"

namespace {

// The device language of a headless run, when the command line names none: the locale of
// the environment, as a desktop reports it.
engine::SystemLanguage EnvironmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return engine::SystemLanguageFromLocale(value);
        }
    }
    return engine::SystemLanguage::English;
}

void RunHeadlessFrames(const CommandLine& line) {
    headless::HeadlessBackend backend;
    auto& facts = backend.Facts();
    facts.systemLanguage = EnvironmentLanguage();
    if (line.systemLanguage) {
        const auto language = engine::SystemLanguageFromName(*line.systemLanguage);
        if (!language) {
            engine::Log::Warning("Unknown system language \"" + *line.systemLanguage +
                                 "\"; the device language is Unknown");
        }
        facts.systemLanguage = language.value_or(engine::SystemLanguage::Unknown);
    }
    RegisterStartScene();
    backend.GetScene().LoadNow(kStartSceneName);
    backend.Step(line.frames);
}

int RunHeadless(const CommandLine& line) {
    engine::PreferenceStore::Open(line.dataDir ? std::filesystem::path(*line.dataDir)
                                               : engine::DefaultDataFolder());
    // The scene goes before the store closes, so what its teardown stores is saved too.
    RunHeadlessFrames(line);
    engine::PreferenceStore::Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const CommandLine line =
        CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::cerr << "merrylarks: " << error << "\n\n" << CommandLine::Usage();
        return 2;
    }
    if (line.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (!line.headless) {
        std::cerr << "merrylarks: this build has no window backend yet; run it with --headless "
                     "(see --help)\n";
        return 2;
    }
    return RunHeadless(line);
}
