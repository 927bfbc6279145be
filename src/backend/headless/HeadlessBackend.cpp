/*
 * Builds a scene, a frame loop and an audio output around one virtual clock, and runs frames by
 * count, by virtual time or while a condition holds. Each way moves the clock before running the
 * frame and stops once the loop is asked to quit. Only StepWhile also looks at real time, to limit
 * its waiting.
 */
#include "backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioOutput.h"
#include "engine/net/WebRequest.h"

namespace headless {

HeadlessBackend::HeadlessBackend()
    : scene_(std::make_unique<engine::Scene>()),
      loop_(std::make_unique<engine::FrameLoop>(clock_, *scene_)) {
    engine::Platform::Install(this);
    audio_ = std::make_shared<HeadlessAudio>(clock_);
    engine::AudioOutput::Install(audio_);
    loop_->AddEndOfFrameWork(engine::FrameLoop::Stage::AudioSync, "audio",
                             [] { engine::AudioOutput::EndOfFrame(); });
}

HeadlessBackend::~HeadlessBackend() {
    // The scene's teardown hooks may still read time and platform facts.
    scene_.reset();
    engine::AudioOutput::Shutdown();
    loop_.reset();
    engine::Platform::Install(nullptr);
}

void HeadlessBackend::Step(int frames) {
    for (int i = 0; i < frames && !loop_->QuitRequested(); ++i) {
        clock_.Advance(frameSeconds_);
        loop_->RunFrame();
    }
}

void HeadlessBackend::Advance(double seconds) {
    // Frame durations are summed in doubles; stop within a hair of the target.
    constexpr double kEpsilon = 1e-9;
    const double target = clock_.Now() + seconds;
    // Without the epsilon, a rounding remainder could cost one more, almost empty frame. With 1/60
    // s frames, Advance(0.04) runs two full frames and one of about 0.0067 s.
    while (clock_.Now() + kEpsilon < target && !loop_->QuitRequested()) {
        clock_.Advance(std::min(frameSeconds_, target - clock_.Now()));
        loop_->RunFrame();
    }
}

bool HeadlessBackend::StepWhile(const std::function<bool()>& busy,
                                std::optional<double> realSeconds) {
    const double limit = realSeconds.value_or(engine::WebRequest::Limits().totalSeconds + 10);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    // One frame at least: what starts at a component's first frame starts then.
    Step();
    // busy is asked before the deadline is checked, so work that finished during the last frame
    // counts as done even past the limit.
    while (busy && busy() && !loop_->QuitRequested()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        engine::WebRequest::WaitForActivity(10);
        Step();
    }
    return true;
}

}  // namespace headless
