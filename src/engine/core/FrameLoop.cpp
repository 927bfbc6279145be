/*
 * Runs one frame as a fixed sequence of scene passes followed by the registered end-of-frame work.
 * Constructing a loop points Time at its clock, activates its scene and makes it the one Current()
 * returns, so the latest loop built takes over. The clock and scene are held by reference and must
 * outlive the loop.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

FrameLoop* current = nullptr;

}  // namespace

FrameLoop::FrameLoop(const Clock& clock, Scene& scene) : clock_(clock), scene_(scene) {
    Time::SetClock(&clock_);
    scene_.MakeActive();
    current = this;
}

FrameLoop::~FrameLoop() {
    if (current == this) {
        current = nullptr;
    }
    Time::SetClock(nullptr);
}

FrameLoop* FrameLoop::Current() {
    return current;
}

std::uint64_t FrameLoop::AddEndOfFrameWork(Stage stage, std::string name, Work work) {
    const std::uint64_t id = ++lastWorkId_;
    EndOfFrameWork entry{id, stage, std::move(name), std::move(work)};
    // Keep the list ordered by stage, and by insertion within a stage.
    const auto at = std::upper_bound(endOfFrame_.begin(), endOfFrame_.end(), stage,
                                     [](Stage s, const EndOfFrameWork& w) { return s < w.stage; });
    // upper_bound finds the first entry of a later stage: with stages 100, 200, 400 listed,
    // another 200 goes in just before the 400.
    endOfFrame_.insert(at, std::move(entry));
    return id;
}

void FrameLoop::RemoveEndOfFrameWork(std::uint64_t id) {
    std::erase_if(endOfFrame_, [id](const EndOfFrameWork& w) { return w.id == id; });
}

void FrameLoop::RunFrame() {
    Time::BeginFrame(clock_.Now());
    Input::BeginFrame();
    if (inputStep_) {
        inputStep_();
    }
    scene_.RunStarts();
    scene_.RunUpdates();
    scene_.RunRoutines();
    scene_.RunTimedCalls();
    scene_.RunPostUpdates();
    // Work may remove itself or add more; run over a snapshot of the ids.
    std::vector<std::uint64_t> ids;
    ids.reserve(endOfFrame_.size());
    for (const EndOfFrameWork& w : endOfFrame_) {
        ids.push_back(w.id);
    }
    for (std::uint64_t id : ids) {
        const auto it = std::find_if(endOfFrame_.begin(), endOfFrame_.end(),
                                     [id](const EndOfFrameWork& w) { return w.id == id; });
        // Removed by earlier work in this same pass, so it is skipped. Work added during the pass
        // is not among the ids and first runs next frame.
        if (it == endOfFrame_.end()) {
            continue;
        }
        // The list may change while the work runs.
        const Work work = it->work;
        // Both are copies because work that removes itself would otherwise destroy the function
        // while it is running.
        const std::string name = it->name;
        scene_.GuardedWork("End-of-frame work", name, work);
    }
    scene_.RunDeferredDestroys();
}

}  // namespace engine
