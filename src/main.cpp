// merrylarks: reads the command line, picks a backend, builds the start scene and runs it.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ads/GetWWW.h"
#include "ads/HouseAdsManager.h"
#include "ads/InterstitialHouseAd.h"
#include "app/CommandLine.h"
#include "app/LaunchHosts.h"
#include "app/PicturesFolder.h"
#include "app/ResourceFolders.h"
#include "app/UIGalleryScreen.h"
#include "app/scene/StartScene.h"
#include "app/script/ScreenReport.h"
#include "app/script/ScriptRunner.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/OffscreenScreen.h"
#include "backend/sdl/PictureDecoder.h"
#include "backend/sdl/ProgramFolder.h"
#include "backend/sdl/WindowBackend.h"
#include "engine/Log.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/ScreenCapture.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "gui/Screenshot.h"
#include "localization/LocalizationsDownloader.h"

namespace {

// The signal that asked the run to end, 0 while none has.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) {
    quitSignal = signal;
}

// SIGTERM and SIGINT end every kind of run as a normal quit does: the handler only notes the
// signal, and the frame loop quits after the frame that sees it, so the scene's teardown runs
// and the store saves. The same signal a second time ends the process at once, should that
// shutdown hang.
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // SDL would catch the two itself for windows only, as a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void QuitOnSignal(engine::FrameLoop& loop) {
    loop.AddEndOfFrameWork(engine::FrameLoop::Stage::ScreenWatch, "quit signal", [&loop] {
        if (quitSignal != 0) {
            loop.RequestQuit();
        }
    });
}

// --rotate-after: the device turns once, that far into the run, just before the screen
// watcher looks, so the frame that turns is laid out and drawn turned.
void RotateAfter(const CommandLine& line, engine::FrameLoop& loop) {
    if (!line.rotateAfter) {
        return;
    }
    const double seconds = *line.rotateAfter;
    // The loop may run a copy of its work, so the flag lives outside it.
    auto done = std::make_shared<bool>(false);
    loop.AddEndOfFrameWork(engine::FrameLoop::Stage::ScreenWatch, "rotate after", [seconds, done] {
        if (!*done && engine::Time::RealTime() >= seconds) {
            *done = true;
            engine::Platform::Current().Rotate();
        }
    });
}

// --screenshot and --report: the last frame, as a picture and as what a person sees.
int SaveLastFrame(const CommandLine& line) {
    int status = 0;
    if (line.screenshot && !engine::ScreenCapture::Save(*line.screenshot)) {
        status = 1;
    }
    if (line.report) {
        std::ofstream out(*line.report);
        out << ScreenReport::Build().dump(2) << "\n";
        if (!out) {
            std::cerr << "merrylarks: cannot write the report " << *line.report << "\n";
            status = 1;
        }
    }
    return status;
}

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

// What the command line says about the device, over what the backend found.
void ApplyCommandLine(const CommandLine& line, engine::PlatformFacts& facts) {
    if (line.systemLanguage) {
        const auto language = engine::SystemLanguageFromName(*line.systemLanguage);
        if (!language) {
            engine::Log::Warning("Unknown system language \"" + *line.systemLanguage +
                                 "\"; the device language is Unknown");
        }
        facts.systemLanguage = language.value_or(engine::SystemLanguage::Unknown);
    }
}

// The per-user data folder as the system names it, else the usual place by hand.
std::filesystem::path DataFolder(const CommandLine& line) {
    if (line.dataDir) {
        return *line.dataDir;
    }
#ifdef __EMSCRIPTEN__
    // The page's shell keeps this folder in the browser's storage across visits.
    return "/data";
#endif
    if (char* path = SDL_GetPrefPath(engine::kOrganisationFolder, engine::kAppFolder)) {
        std::filesystem::path folder(path);
        SDL_free(path);
        return folder;
    }
    return engine::DefaultDataFolder();
}

// The tour's own data folder, new and empty, so that every tour starts as a first start does
// (no language chosen, no favourites), whatever an earlier tour chose. Empty on failure.
std::filesystem::path FreshTourDataFolder() {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
    std::string name = (temp / "merrylarks-tour-XXXXXX").string();
    if (!mkdtemp(name.data())) {
        return {};
    }
    return name;
}

void StartScene(const CommandLine& line, engine::Scene& scene) {
    UIGalleryScreen::openAtStart = line.gallery;
    RegisterStartScene();
    scene.LoadNow(kStartSceneName);
}

int RunHeadlessFrames(const CommandLine& line) {
    headless::HeadlessBackend backend;
    QuitOnSignal(backend.Loop());
    RotateAfter(line, backend.Loop());
    auto& facts = backend.Facts();
    facts.screenWidth = line.screenWidth;
    facts.screenHeight = line.screenHeight;
    facts.orientation = line.screenWidth > line.screenHeight
                            ? engine::ScreenOrientation::LandscapeLeft
                            : engine::ScreenOrientation::Portrait;
    if (line.safeLeft || line.safeTop || line.safeRight || line.safeBottom) {
        facts.safeArea = {static_cast<float>(line.safeLeft), static_cast<float>(line.safeBottom),
                          static_cast<float>(line.screenWidth - line.safeLeft - line.safeRight),
                          static_cast<float>(line.screenHeight - line.safeTop - line.safeBottom)};
    }
    facts.systemLanguage = EnvironmentLanguage();
    ApplyCommandLine(line, facts);

    // Headless runs still draw, in memory, so that they can save real screenshots.
    auto screen = sdl::OffscreenScreen::Create(line.screenWidth, line.screenHeight);
    if (screen) {
        engine::ScreenCapture::Install(screen.get());
    }
    // Reports also show the analytics events so far, one "event" parameter each.
    ScreenReport::SetExtra([](nlohmann::json& report) {
        nlohmann::json events = nlohmann::json::array();
        for (const engine::AnalyticsEvent& event : engine::AnalyticsKit::Events()) {
            const auto it = event.parameters.find("event");
            events.push_back(it != event.parameters.end() ? it->second : event.name);
        }
        report["analytics"] = events;
    });
    // The full-screen ad's cool-down is kept in wall-clock seconds; a headless run lives on its
    // virtual clock, so its "now" is the start plus the virtual time run, and a script that
    // runs half an hour sees the cool-down end.
    InterstitialHouseAd::clock = [start = InterstitialHouseAd::GetCurrentTime()] {
        return static_cast<std::int32_t>(start +
                                         static_cast<std::int64_t>(engine::Time::RealTime()));
    };
    StartScene(line, backend.GetScene());
    int status = 0;
    if (line.script || line.tour) {
        const std::filesystem::path output =
            line.tour ? std::filesystem::path(*line.tour) : std::filesystem::current_path();
        ScriptRunner runner(backend, output);
        runner.SetBusyCheck(
            // Work on workers (tables read, ad pictures decoded) keeps a run busy as transfers do.
            [] {
                return engine::WebRequest::InFlight() > 0 || LocalizationsDownloader::Busy() ||
                       engine::BackgroundJob::Running() > 0;
            });
        bool ran = false;
        std::string name;
        if (line.tour) {
            name = "the tour";
            const auto tour = engine::Resources::LoadText("Tour");
            ran = tour && runner.Run(*tour);
            if (!tour) {
                std::cerr << "merrylarks: the tour script is missing from the resources\n";
            }
        } else {
            name = *line.script;
            ran = runner.RunFile(*line.script);
        }
        if (!ran) {
            if (!runner.Error().empty()) {
                std::cerr << "merrylarks: " << name << ": " << runner.Error() << "\n";
            }
            status = 1;
        } else if (line.tour) {
            std::cout << "merrylarks: the tour's screenshots and reports are in "
                      << std::filesystem::absolute(output).string() << "\n";
        }
    } else {
        backend.Step(line.frames);
    }
    if (SaveLastFrame(line) != 0) {
        status = 1;
    }
    engine::ScreenCapture::Install(nullptr);
    return status;
}

// The translator's run: both tables from the spreadsheet into the project's files, as the
// authoring tools would fetch them. No scene; frames only pump the downloads.
int RunAuthoring() {
    if (!engine::Files::IsFile(LocalizationsDownloader::gameLocalizationsPath)) {
        std::cerr << "merrylarks: --authoring runs in the project's root folder; there is no "
                  << LocalizationsDownloader::gameLocalizationsPath << " here\n";
        return 2;
    }
    headless::HeadlessBackend backend;
    QuitOnSignal(backend.Loop());
    backend.Facts().authoring = true;
    backend.Facts().playing = false;
    LocalizationsDownloader::RedownloadLocalizationsOnlyToCacheAndResources();
    backend.StepWhile(LocalizationsDownloader::Busy);
    int status = 0;
    for (const auto& [table, file] : {std::pair{LocalizationsDownloader::kGameCacheKey,
                                                LocalizationsDownloader::gameLocalizationsPath},
                                      std::pair{LocalizationsDownloader::kEngineCacheKey,
                                                LocalizationsDownloader::engineLocalizationPath}}) {
        if (LocalizationsDownloader::HasInOperationalMemory(table)) {
            std::cout << "merrylarks: " << table << " fetched into " << file << "\n";
        } else {
            std::cerr << "merrylarks: " << table << " was not fetched; " << file
                      << " is unchanged (see the log above)\n";
            status = 1;
        }
    }
    return status;
}

int RunWindow(const CommandLine& line) {
    sdl::WindowBackend::Options options;
    options.width = line.screenWidth;
    options.height = line.screenHeight;
#ifdef __EMSCRIPTEN__
    // The page is the phone's screen: the window is the browser's whole view.
    options.width = EM_ASM_INT(return window.innerWidth);
    options.height = EM_ASM_INT(return window.innerHeight);
#endif
    options.safeInsets = {line.safeLeft, line.safeTop, line.safeRight, line.safeBottom};
    std::string error;
    auto backend = sdl::WindowBackend::Create(options, error);
    if (!backend) {
        std::cerr << "merrylarks: " << error << "\n";
        return 2;
    }
    QuitOnSignal(backend->Loop());
    RotateAfter(line, backend->Loop());
    ApplyCommandLine(line, backend->Facts());
    // A page's address may name the servers, as a desktop's command line does (which wins).
    if (!line.sheetHost && !line.adHost) {
        launch_hosts::Apply(backend->Facts().launchAddress);
    }
    StartScene(line, backend->GetScene());
    backend->Run();
    return SaveLastFrame(line);
}

}  // namespace

#ifdef __EMSCRIPTEN__
// What a person sees right now, as --report writes it on the desktop: the page's browser test
// reads it to find what is painted where. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* merrylarks_screen_report() {
    static std::string text;
    text = ScreenReport::Build().dump();
    return text.c_str();
}
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures, screen surfaces and downloads of megabytes come and go all run long. Left to
    // itself the allocator raises its threshold for mapping such blocks after the first one is
    // freed, and from then on they land in the heap, where their holes stay resident.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
    if (line.sheetHost && !LocalizationsDownloader::SetSheetHost(*line.sheetHost)) {
        std::cerr << "merrylarks: --sheet-host needs an http:// or https:// address\n";
        return 2;
    }
    // Headless runs and tests send nothing to the maker's ad server unless told to.
    if (line.adHost) {
        HouseAdsManager::server = *line.adHost;
    } else if (!line.headless) {
        HouseAdsManager::server = HouseAdsManager::kDefaultServer;
    }
    std::filesystem::path programFolder = sdl::ProgramFolder();
    if (programFolder.empty()) {
        programFolder = std::filesystem::absolute(argv[0]).parent_path();
    }
    UseAppResourceFolders(programFolder);
    GetWWW::SetImageDecoder(sdl::DecodePicture);
    InstallQuitSignals();
    std::filesystem::path tourData;
    if (line.tour) {
        tourData = FreshTourDataFolder();
        if (tourData.empty()) {
            std::cerr << "merrylarks: cannot make a fresh data folder for the tour\n";
            return 1;
        }
    }
    engine::PreferenceStore::Open(line.tour ? tourData : DataFolder(line));
    // Scroll Lock's screenshots: a run on a data folder of its own keeps them beside it.
    Screenshot::folder = line.picturesDir ? std::filesystem::path(*line.picturesDir)
                         : line.dataDir   ? std::filesystem::path(*line.dataDir) / "Pictures"
                                          : UserPicturesFolder();
    if (line.language) {
        // The stored choice decides the start language, as if the user had picked it.
        engine::PreferenceStore::SetString("Language", *line.language);
        engine::PreferenceStore::Save();
    }
    // Each run's scene goes before the store closes, so what its teardown stores is saved.
    const int status = line.authoring  ? RunAuthoring()
                       : line.headless ? RunHeadlessFrames(line)
                                       : RunWindow(line);
    engine::PreferenceStore::Close();
    if (!tourData.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tourData, ignored);
    }
    SDL_Quit();
    if (quitSignal != 0) {
        std::cerr << "merrylarks: ended by " << (quitSignal == SIGINT ? "SIGINT" : "SIGTERM")
                  << "\n";
        return 128 + quitSignal;
    }
    return status;
}
