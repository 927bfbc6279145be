// FrameLoop: one frame of the app, always in this order:
//
//   1. time     Time advances from the backend's clock
//   2. input    the backend's input step (events -> Input, UI camera)
//   3. Start    for components that have not started yet
//   4. Update   every live component
//   5. routines and timed calls
//   6. PostUpdate
//   7. end-of-frame work, by stage: screen watch, layout, draw list, audio sync, web pump,
//      store save
//   8. deferred destroys, then a pending scene change
//
// Subsystems add their end-of-frame work at a stage; work within a stage runs in the order
// it was added.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;
class Scene;

class FrameLoop {
public:
    enum class Stage {
        ScreenWatch = 100,
        Layout = 200,
        DrawList = 300,
        // The second interface layer draws over the first, into the same list.
        OverlayDrawList = 350,
        AudioSync = 400,
        WebPump = 500,
        // Last, so that what the frame's other work stores is in the frame's save.
        StoreSave = 600
    };
    using Work = std::function<void()>;

    // Makes `scene` the active scene and `clock` the source of Time.
    FrameLoop(const Clock& clock, Scene& scene);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop that is running frames; nullptr when there is none.
    static FrameLoop* Current();

    void SetInputStep(Work step) { inputStep_ = std::move(step); }
    std::uint64_t AddEndOfFrameWork(Stage stage, std::string name, Work work);
    void RemoveEndOfFrameWork(std::uint64_t id);

    void RunFrame();

    Scene& GetScene() const { return scene_; }
    // Expires when the loop goes: tells this loop from a later one at the same address.
    std::weak_ptr<const void> Life() const { return life_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    struct EndOfFrameWork {
        std::uint64_t id;
        Stage stage;
        std::string name;
        Work work;
    };

    const Clock& clock_;
    Scene& scene_;
    Work inputStep_;
    std::vector<EndOfFrameWork> endOfFrame_;
    std::uint64_t lastWorkId_ = 0;
    bool quitRequested_ = false;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
