// HeadlessBackend: runs the app with no window and no devices, on a virtual clock.
//
// It installs itself as the platform (facts come from the command line or the test) and
// drives a FrameLoop at a fixed frame rate: every frame first moves the virtual clock by one
// frame's duration, then runs the frame. Its sound output is HeadlessAudio, pumped at the
// AudioSync stage.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "backend/headless/HeadlessAudio.h"
#include "backend/headless/VirtualClock.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace headless {

class HeadlessBackend : public engine::Platform, public engine::FrameDriver {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    HeadlessBackend();
    ~HeadlessBackend() override;

    VirtualClock& Clock() { return clock_; }
    engine::Scene& GetScene() override { return *scene_; }
    engine::FrameLoop& Loop() override { return *loop_; }
    HeadlessAudio& Audio() { return *audio_; }

    double FrameSeconds() const override { return frameSeconds_; }
    void SetFrameSeconds(double seconds) override {
        frameSeconds_ = seconds > 0 ? seconds : kDefaultFrameSeconds;
    }

    // Runs `frames` frames of FrameSeconds() each.
    void Step(int frames = 1) override;
    // Runs frames until `seconds` of virtual time have passed; the last frame is shortened
    // to land exactly there.
    void Advance(double seconds) override;
    // Runs one frame, then more while `busy` says so, waiting on the network's sockets between
    // frames rather than spinning. False when still busy after `realSeconds` of real time
    // (by default 10 s past the web requests' own time limit, by which any request has ended).
    // A quit asked of the loop ends the wait at once, with true.
    bool StepWhile(const std::function<bool()>& busy,
                   std::optional<double> realSeconds = {}) override;

private:
    VirtualClock clock_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::shared_ptr<HeadlessAudio> audio_;
    double frameSeconds_ = kDefaultFrameSeconds;
};

}  // namespace headless
