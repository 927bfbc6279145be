/*
 * Keeps one piece of end-of-frame work registered in at most one frame loop, moving it over when
 * another loop is current.
 */
#include "engine/core/LoopWork.h"

#include <utility>

namespace engine {

LoopWork::LoopWork(FrameLoop::Stage stage, std::string name, FrameLoop::Work work)
    : stage_(stage), name_(std::move(name)), work_(std::move(work)) {}

LoopWork::~LoopWork() {
    Remove();
}

bool LoopWork::InLoop() const {
    FrameLoop* current = FrameLoop::Current();
    return current && !loopLife_.expired() && loop_ == current;
}

void LoopWork::Ensure() {
    FrameLoop* current = FrameLoop::Current();
    if (!current || InLoop()) {
        return;
    }
    // Must come before the new registration overwrites workId_, which is needed to take the work
    // out of a previous loop that still lives.
    Remove();
    workId_ = current->AddEndOfFrameWork(stage_, name_, work_);
    loop_ = current;
    loopLife_ = current->Life();
}

void LoopWork::Remove() {
    if (!loopLife_.expired() && loop_) {
        loop_->RemoveEndOfFrameWork(workId_);
    }
    loop_ = nullptr;
    loopLife_.reset();
    workId_ = 0;
}

}  // namespace engine
