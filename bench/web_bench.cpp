// Cost on the main thread of a frame while downloads are in flight, against an idle frame.
// The transfers run against the local sheet server, which answers slowly: in small pieces a
// few milliseconds apart, or not at all after the headers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/ResourceFolders.h"
#include "app/scene/StartScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "devserver/LocalServer.h"
#include "devserver/SheetServer.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "localization/LocalizationsDownloader.h"

namespace {

using devserver::SheetServer;

// The app's own idle frame: the start scene as the app builds it, resting on the main menu
// with nothing in flight.
void BM_IdleFrame(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    engine::Log::SetEchoToStderr(false);
    UseAppResourceFolders();
    RegisterStartScene();
    headless::HeadlessBackend backend;
    backend.GetScene().LoadNow(kStartSceneName);
    backend.Advance(2.5);
    for (auto _ : state) {
        backend.Step();
    }
    engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// state.range(0): milliseconds between the server's pieces of 512 bytes; 0 holds the reply
// after its headers for good.
void BM_FrameWithTwoDownloadsInFlight(benchmark::State& state) {
    engine::ResetRegistry::ResetAll();
    engine::Log::SetEchoToStderr(false);
    engine::WebRequest::Limits().totalSeconds = 600;
    headless::HeadlessBackend backend;
    SheetServer sheet(LocalizationsDownloader::documentId);
    SheetServer::Reply slow;
    slow.body = "LanguageEnglish,English,Latvian,Russian\n" + std::string(8u << 20, 'x');
    slow.pieceBytes = 512;
    slow.pieceInterval = state.range(0) > 0 ? std::chrono::milliseconds(state.range(0))
                                            : std::chrono::milliseconds(std::chrono::hours(1));
    sheet.ServeReply("0", slow);
    sheet.ServeReply("1", slow);
    {
        devserver::LocalServer server;
        sheet.Install(server.Http());
        server.Start();
        LocalizationsDownloader::SetSheetHost(server.Url());
        const auto start = [](const char* tab) {
            return std::make_unique<engine::WebRequest>(
                LocalizationsDownloader::ExportAddress(LocalizationsDownloader::documentId, tab));
        };
        auto first = start("0");
        auto second = start("1");
        long restarts = 0;
        for (auto _ : state) {
            backend.Step();
            if (first->IsDone()) {
                first = start("0");
                ++restarts;
            }
            if (second->IsDone()) {
                second = start("1");
                ++restarts;
            }
        }
        state.counters["restarts"] = static_cast<double>(restarts);
        state.counters["in_flight"] = static_cast<double>(engine::WebRequest::InFlight());
        sheet.Release();
        first.reset();
        second.reset();
    }
    engine::ResetRegistry::ResetAll();
}
BENCHMARK(BM_FrameWithTwoDownloadsInFlight)
    ->Arg(2)
    ->Arg(0)
    ->ArgName("piece_ms")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
