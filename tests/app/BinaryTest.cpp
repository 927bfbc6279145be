// The real merrylarks binary, run headless as a person or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/ResetRegistry.h"
#include "support/TempFolder.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the binary with `arguments`; `prefix` goes before it (an `env` call, say).
RunResult RunApp(const std::string& arguments, const std::string& prefix = "") {
    RunResult result;
    const std::string command = prefix + MERRYLARKS_BINARY + " " + arguments + " 2>&1";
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

}  // namespace

TEST(BinaryTest, HeadlessRunStoresTheStartLanguage) {
    engine::ResetRegistry::ResetAll();
    testing_support::TempFolder data;
    const RunResult run = RunApp("--headless --frames 30 --system-language German --data-dir '" +
                                 data.Path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::PreferenceStore::Open(data.Path());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Latvian");
    engine::ResetRegistry::ResetAll();

    // The stored choice wins on the next start, whatever the device says.
    engine::PreferenceStore::Open(data.Path());
    engine::PreferenceStore::SetString("Language", "Russian");
    engine::PreferenceStore::Close();
    ASSERT_EQ(RunApp("--headless --frames 1 --system-language English --data-dir '" +
                     data.Path().string() + "'")
                  .status,
              0);
    engine::PreferenceStore::Open(data.Path());
    EXPECT_EQ(engine::PreferenceStore::GetString("Language"), "Russian");
    engine::ResetRegistry::ResetAll();
}

TEST(BinaryTest, CommandLineSaysWhatItTakes) {
    const RunResult help = RunApp("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--system-language"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }

    const RunResult unknown = RunApp("--fly");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("unknown option --fly"), std::string::npos);

    const RunResult badFrames = RunApp("--headless --frames lots");
    EXPECT_EQ(badFrames.status, 2);
    EXPECT_NE(badFrames.output.find("--frames"), std::string::npos);

    const RunResult windowed = RunApp("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_NE(windowed.status, 0);
    EXPECT_NE(windowed.output.find("--headless"), std::string::npos);
}

TEST(BinaryTest, AScriptDrivesARunAndABadLineFailsIt) {
    testing_support::TempFolder folder;
    const auto script = folder.Path() / "run.txt";
    std::ofstream(script) << "wait 2\nreport state.json\n";
    const std::string common =
        "--data-dir '" + folder.Path().string() + "' --script '" + script.string() + "'";
    const RunResult good = RunApp(common, "cd '" + folder.Path().string() + "' && ");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "state.json"));

    std::ofstream(script) << "wait 1\nwobble\n";
    const RunResult bad = RunApp(common, "cd '" + folder.Path().string() + "' && ");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("line 2: unknown command \"wobble\""), std::string::npos)
        << bad.output;
}
