// The real binary ended from outside while it runs. What the user chooses is on disk by the end
// of the frame it was chosen in, so neither kill -9 nor SIGTERM loses it; SIGTERM and SIGINT
// end each kind of run as a normal quit does, with 128 + the signal as the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/LocalServer.h"
#include "support/AppProcess.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AppArguments;
using testing_support::ChildProcess;
using testing_support::RunApp;

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The run's end as a test reads it.
std::string Describe(int status) {
    if (WIFSIGNALED(status)) {
        return std::string("killed by signal ") + std::to_string(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Expects the child to have quit cleanly on `signal`: its own exit, 128 + the signal.
void ExpectCleanEnd(const ChildProcess& app, int signal) {
    const int status = app.WaitStatus();
    ASSERT_TRUE(WIFEXITED(status)) << Describe(status) << "\n" << app.Output();
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << app.Output();
    EXPECT_TRUE(Has(app.Output(), signal == SIGINT ? "ended by SIGINT" : "ended by SIGTERM"))
        << app.Output();
}

// ---- a stored choice survives the end of the run ---------------------------------------------

// A stored choice, made through the screens as a person makes it.
struct Choice {
    const char* name;
    const char* steps;  // script lines from the main menu on
    const char* key;    // the preference it is stored under
    nlohmann::json value;
};

const Choice kChoices[] = {
    {"Favourite",
     "tap UI/MainMenu/Cards/ButtonImagination\nwait 0.5\n"
     "tap UI/Selection/List/View/Grid/SongEntry#3\nwait 0.5\n"
     "tap UI/Play/Header/ButtonFavorite\n",
     "FavDict", "Imagination#QuickVerseSongStory#"},
    {"SoundSwitch", "tap UI/MainMenu/Footer/ButtonOptions\nwait 0.5\ntap UI/Settings/ButtonSound\n",
     "SoundsEnabled", 0},
    {"VoiceSwitch", "tap UI/MainMenu/Footer/ButtonOptions\nwait 0.5\ntap UI/Settings/ButtonMusic\n",
     "MusicMute", 0},
    {"Language",
     "tap UI/MainMenu/Footer/ButtonOptions\nwait 0.5\ntap UI/Settings/ButtonLanguageRU\n",
     "Language", "Russian"},
};

struct Ending {
    const char* name;
    int signal;
};

const Ending kEndings[] = {{"KillNine", SIGKILL}, {"Term", SIGTERM}};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.name;
}

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class ChoiceOutlivesTheRunTest : public ::testing::TestWithParam<std::tuple<Choice, Ending>> {};

TEST_P(ChoiceOutlivesTheRunTest, TheNextStartHasIt) {
    const auto& [choice, ending] = GetParam();
    testing_support::TempFolder folder;
    const fs::path dir = folder.Path();
    const std::string data = (dir / "data").string();
    // The run stays alive in its long wait, well past the frame of the choice.
    std::ofstream(dir / "first.txt")
        << "wait 2.5\nreport before.json\n"
        << choice.steps << "report chosen.json\nwait 3600\nreport never.json\n";
    {
        ChildProcess app(MERRYLARKS_BINARY,
                         AppArguments({"--data-dir", data, "--script", "first.txt"}), dir);
        ASSERT_TRUE(app.WaitFor([&] { return fs::exists(dir / "chosen.json"); })) << app.Output();
        app.Signal(ending.signal);
        ASSERT_TRUE(app.WaitForExit()) << app.Output();
        if (ending.signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(app.WaitStatus()) && WTERMSIG(app.WaitStatus()) == SIGKILL)
                << Describe(app.WaitStatus());
        } else {
            ExpectCleanEnd(app, ending.signal);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "never.json")) << "the script ends with the run";
    const nlohmann::json before = ReadReport(dir / "before.json");
    const nlohmann::json chosen = ReadReport(dir / "chosen.json");
    EXPECT_NE(before["preferences"].value(choice.key, nlohmann::json()), choice.value)
        << "the script makes the choice";
    EXPECT_EQ(chosen["preferences"].value(choice.key, nlohmann::json()), choice.value)
        << "the tap stores the choice";

    std::ofstream(dir / "second.txt") << "wait 0.5\nreport again.json\n";
    const auto again =
        RunApp("--data-dir '" + data + "' --script second.txt", "cd '" + dir.string() + "' && ");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(ReadReport(dir / "again.json")["preferences"].value(choice.key, nlohmann::json()),
              choice.value);
}

INSTANTIATE_TEST_SUITE_P(ChoicesAndEndings, ChoiceOutlivesTheRunTest,
                         ::testing::Combine(::testing::ValuesIn(kChoices),
                                            ::testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- every kind of run ends on SIGTERM and SIGINT --------------------------------------------

// What the start screen logs when it moves on by itself, a couple of seconds into the run: the
// frame loop runs.
constexpr const char* kRunning = "Event-OnBtnClickToWelcomeMenu";

struct HeadlessRun {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
};

const HeadlessRun kHeadlessRuns[] = {
    {"FramesOnSigint", {"--headless", "--frames", "100000000"}, SIGINT},
    {"FramesOnSigterm", {"--headless", "--frames", "100000000"}, SIGTERM},
    {"ScriptOnSigint", {"--script", "long.txt"}, SIGINT},
};

class HeadlessRunEndsTest : public ::testing::TestWithParam<HeadlessRun> {};

TEST_P(HeadlessRunEndsTest, OnTheSignalAsANormalQuit) {
    const HeadlessRun& run = GetParam();
    testing_support::TempFolder folder;
    std::ofstream(folder.Path() / "long.txt") << "wait 3600\n";
    std::vector<std::string> arguments = run.arguments;
    arguments.insert(arguments.end(), {"--data-dir", (folder.Path() / "data").string()});
    ChildProcess app(MERRYLARKS_BINARY, AppArguments(arguments), folder.Path());
    ASSERT_TRUE(app.WaitFor([&] { return Has(app.Output(), kRunning); })) << app.Output();
    app.Signal(run.signal);
    ASSERT_TRUE(app.WaitForExit()) << app.Output();
    ExpectCleanEnd(app, run.signal);
}

void PrintTo(const HeadlessRun& run, std::ostream* out) {
    *out << run.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessRunEndsTest, ::testing::ValuesIn(kHeadlessRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// The window, on a virtual X display when the machine has one.
TEST(WindowRunEndsTest, OnSigtermAsANormalQuit) {
    testing_support::TempFolder folder;
    const testing_support::VirtualDisplay display(folder.Path(), "720x1280x24");
    if (!display.Ready()) {
        GTEST_SKIP() << display.Problem();
    }
    ChildProcess app(MERRYLARKS_BINARY,
                     AppArguments({"--data-dir", (folder.Path() / "data").string()}), folder.Path(),
                     display.WindowEnvironment());
    ASSERT_TRUE(app.WaitFor([&] { return Has(app.Output(), kRunning); })) << app.Output();
    app.Signal(SIGTERM);
    ASSERT_TRUE(app.WaitForExit()) << app.Output();
    ExpectCleanEnd(app, SIGTERM);
}

// The translator's run waits on its downloads; a signal ends the wait, and the project's files
// stay as they were.
TEST(AuthoringRunEndsTest, OnSigtermWhileADownloadHangs) {
    // A sheet that takes the request and never answers until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false;
    bool released = false;
    devserver::LocalServer server;
    server.Http().Get(
        R"(/spreadsheets/.*)", [&](const httplib::Request&, httplib::Response& reply) {
            std::unique_lock lock(mutex);
            asked = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
            reply.status = 503;
        });
    server.Start();
    const auto release = [&] {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    };

    testing_support::TempFolder folder;
    const fs::path resources = folder.Path() / "Assets" / "Resources";
    fs::create_directories(resources);
    const std::string table = "Key,English,Latvian,Russian\nword,word,vārds,слово\n";
    std::ofstream(resources / "Localization.csv") << table;
    std::ofstream(resources / "EngineLocalization.csv") << table;

    ChildProcess app(MERRYLARKS_BINARY,
                     {"--authoring", "--data-dir", (folder.Path() / "data").string(),
                      "--sheet-host", server.Url()},
                     folder.Path());
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return asked; }));
    }
    app.Signal(SIGTERM);
    // Within the request's own time limit (30 s): the signal, not the request, ends the run.
    const bool ended = app.WaitForExit(20);
    release();
    ASSERT_TRUE(ended) << app.Output();
    ExpectCleanEnd(app, SIGTERM);
    EXPECT_EQ(ReadFile(resources / "Localization.csv"), table);
    EXPECT_EQ(ReadFile(resources / "EngineLocalization.csv"), table);
}

}  // namespace
