// Cost on the main thread of a frame while both house ads load, against an idle main-menu
// frame. The ads come from our ad server on the sample campaign, in this process on a loopback
// port: requests are in flight, and each picture is decoded on the main thread in the frame
// its reply is read.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/BannerHouseAd.h"
#include "ads/GetWWW.h"
#include "ads/HouseAdsManager.h"
#include "ads/InterstitialHouseAd.h"
#include "adserver/AdServer.h"
#include "adserver/AdStore.h"
#include "adserver/CampaignFolder.h"
#include "adserver/Listening.h"
#include "app/ResourceFolders.h"
#include "app/scene/StartScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/PictureDecoder.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/store/PreferenceStore.h"

namespace {

// The ad server on 127.0.0.1 with the sample campaign, recording to a file of its own.
class LoopbackAdServer {
public:
    LoopbackAdServer()
        : folder_(std::filesystem::temp_directory_path() /
                  ("merrylarks-ads-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        std::string error;
        store_ = adserver::OpenAdStore((folder_ / "ads.sqlite3").string(), error);
        ads_ = std::make_unique<adserver::AdServer>(campaign_, *store_, adserver::AdServerOptions{},
                                                    [](const std::string&) {});
        ads_->Install(http_);
        port_ = adserver::BindWithBacklog(http_, "127.0.0.1", 0);
        serving_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LoopbackAdServer() {
        http_.stop();
        serving_.join();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::filesystem::path folder_;
    adserver::CampaignFolder campaign_{MERRYLARKS_SAMPLE_CAMPAIGN, [](const std::string&) {}};
    std::unique_ptr<adserver::AdStore> store_;
    std::unique_ptr<adserver::AdServer> ads_;
    httplib::Server http_;
    std::thread serving_;
    int port_ = 0;
};

// The start scene as the app builds it, with a store in a folder of its own, resting on the
// main menu; with house ads when `adServer` is given.
class MainMenu {
public:
    explicit MainMenu(const std::string* adServer)
        : data_(std::filesystem::temp_directory_path() /
                ("merrylarks-ads-bench-data-" + std::to_string(getpid()))) {
        engine::ResetRegistry::ResetAll();
        engine::Log::SetEchoToStderr(false);
        std::filesystem::remove_all(data_);
        engine::PreferenceStore::Open(data_);
        UseAppResourceFolders();
        GetWWW::SetImageDecoder(sdl::DecodePicture);
        if (adServer) {
            HouseAdsManager::server = *adServer;
        }
        RegisterStartScene();
        backend_.GetScene().LoadNow(kStartSceneName);
        backend_.Advance(2.5);
    }
    ~MainMenu() {
        engine::ResetRegistry::ResetAll();
        engine::PreferenceStore::Close();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    headless::HeadlessBackend& Backend() { return backend_; }

private:
    std::filesystem::path data_;
    headless::HeadlessBackend backend_;
};

void BM_IdleMainMenuFrame(benchmark::State& state) {
    MainMenu menu(nullptr);
    for (auto _ : state) {
        menu.Backend().Step();
    }
}
BENCHMARK(BM_IdleMainMenuFrame)->Unit(benchmark::kMicrosecond);

// The main menu with the banner up and nothing in flight: what drawing the ads' canvas adds.
void BM_MainMenuFrameWithTheBannerUp(benchmark::State& state) {
    LoopbackAdServer server;
    const std::string url = server.Url();
    MainMenu menu(&url);
    HouseAdsManager* manager = HouseAdsManager::Instance();
    menu.Backend().StepWhile([&] {
        return engine::WebRequest::InFlight() > 0 || !manager->IsBannerLoaded() ||
               !manager->IsInterstitialAdLoaded();
    });
    menu.Backend().Step(2);
    for (auto _ : state) {
        menu.Backend().Step();
    }
    state.counters["banners_shown"] = manager->BannerAdShownCount();
}
BENCHMARK(BM_MainMenuFrameWithTheBannerUp)->Unit(benchmark::kMicrosecond);

// Both ads load over and over: each time one has loaded it starts loading again, so that
// every frame has requests in flight or a picture to decode. The mean depends on how many
// frames a load spans (the faster the frames, the more); the steady figures are the median
// frame ("median_us": requests in flight) and the slowest ("slowest_ms": the frame that
// decodes the full-screen picture).
void BM_MainMenuFrameWhileBothAdsLoad(benchmark::State& state) {
    LoopbackAdServer server;
    const std::string url = server.Url();
    MainMenu menu(&url);
    HouseAdsManager* manager = HouseAdsManager::Instance();
    BannerHouseAd* banner = manager->_bannerHouseAd.Get();
    InterstitialHouseAd* full = manager->_interstitialHouseAd.Get();
    long bannerLoads = 0;
    long fullLoads = 0;
    bool bannerDone = true;
    bool fullDone = true;
    std::vector<double> frameMs;
    frameMs.reserve(1u << 20);
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (bannerDone) {
            bannerDone = false;
            banner->StartLoadingAd([&] {
                bannerDone = true;
                ++bannerLoads;
            });
        }
        if (fullDone) {
            fullDone = false;
            full->StartLoadingAd([&] {
                fullDone = true;
                ++fullLoads;
            });
        }
        const auto start = std::chrono::steady_clock::now();
        menu.Backend().Step();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    const double realMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["banner_loads"] = static_cast<double>(bannerLoads);
    state.counters["full_screen_loads"] = static_cast<double>(fullLoads);
    state.counters["median_us"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2] * 1000;
    state.counters["slowest_ms"] = frameMs.empty() ? 0 : frameMs.back();
    // A whole full-screen load on the wall clock, frames and server together.
    state.counters["ms_per_full_screen_load"] = fullLoads > 0 ? realMs / fullLoads : 0;
}
BENCHMARK(BM_MainMenuFrameWhileBothAdsLoad)->Unit(benchmark::kMicrosecond);

// What the slowest loading frame spends on the picture: decoding the sample's full-screen
// picture (720 x 1280 PNG), as the frame that reads its reply does.
void BM_DecodeFullScreenPicture(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(MERRYLARKS_SAMPLE_CAMPAIGN) / "marble-meadow-full.png",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdl::DecodePicture(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeFullScreenPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
