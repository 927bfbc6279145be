// LoopWork: a subsystem's standing end-of-frame work, kept in whichever frame loop runs.
//
// A subsystem that needs a call every frame (the interface's layout and draw list, the web
// pump, the table downloader's authoring step) holds one LoopWork and calls Ensure() whenever
// it has work: the first call in each loop adds the work there, later calls cost a check. A
// loop is known by its life, not its address, so a new loop built where an old one stood gets
// the work too. Remove() (or the LoopWork's end) takes the work out of the loop.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"

namespace engine {

class LoopWork {
public:
    LoopWork(FrameLoop::Stage stage, std::string name, FrameLoop::Work work);
    ~LoopWork();
    LoopWork(const LoopWork&) = delete;
    LoopWork& operator=(const LoopWork&) = delete;

    // Adds the work to the running loop unless it is there already; nothing without a loop.
    void Ensure();
    void Remove();
    // In the loop that runs now.
    bool InLoop() const;

private:
    FrameLoop::Stage stage_;
    std::string name_;
    FrameLoop::Work work_;
    FrameLoop* loop_ = nullptr;  // valid only while loopLife_ has not expired
    std::weak_ptr<const void> loopLife_;
    std::uint64_t workId_ = 0;
};

}  // namespace engine
