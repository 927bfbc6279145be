// Scripts over any text, run against a headless scene: every line is read as a run reads it,
// and the steps it names are carried out a few frames long, so that a script that waits an
// hour costs no more than one that waits a frame. Shots and reports go to a temporary folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/script/ScriptRunner.h"
#include "backend/headless/HeadlessBackend.h"

namespace {

// The headless backend with its frames cut short.
class ShortFrames : public engine::FrameDriver {
public:
    explicit ShortFrames(headless::HeadlessBackend& backend) : backend_(backend) {}

    engine::Scene& GetScene() override { return backend_.GetScene(); }
    engine::FrameLoop& Loop() override { return backend_.Loop(); }
    double FrameSeconds() const override { return backend_.FrameSeconds(); }
    void SetFrameSeconds(double seconds) override { backend_.SetFrameSeconds(seconds); }
    void Step(int frames) override { backend_.Step(std::clamp(frames, 0, kMostFrames)); }
    void Advance(double seconds) override {
        backend_.Advance(std::min(seconds, kMostFrames * backend_.FrameSeconds()));
    }
    bool StepWhile(const std::function<bool()>& busy, std::optional<double> realSeconds) override {
        return backend_.StepWhile(busy, std::min(realSeconds.value_or(0.0), 0.1));
    }

private:
    static constexpr int kMostFrames = 3;
    headless::HeadlessBackend& backend_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    headless::HeadlessBackend backend;
    ShortFrames frames(backend);
    ScriptRunner runner(frames, fuzz::EmptyFolder());
    if (!runner.Run(std::string(fuzz::Text(data, size))) && runner.Error().empty()) {
        fuzz::Fail("a script failed without saying why");
    }
    return 0;
}
