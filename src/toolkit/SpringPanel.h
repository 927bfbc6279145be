// SpringPanel: eases a panel's object toward a local position, quickly at first and slowing
// as it arrives; the scroll view uses it to snap back inside its content and to scroll by a
// step, and a list can use it to bring an entry into view.
//
// Each frame the object covers the share 1 - e^(-strength * seconds) of the way that is left,
// so the motion looks the same at any frame rate; a very large strength jumps there on the
// next frame. The panel's content moves, not its window: the clip offset moves the other way
// (through the scroll view, when the object has one). It runs on real time, so lists still
// move while the game is paused, unless `ignoreTimeScale` is cleared. On arrival the
// component disables itself and runs `onFinished`.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace toolkit {

class SpringPanel : public engine::Component {
public:
    // Closer than this (local units) counts as arrived.
    static constexpr float kArrived = 0.05f;

    // Starts (or redirects) the movement of `panelObject` toward `target`, adding the
    // component when the object has none. A new movement drops the old `onFinished`.
    static SpringPanel& Begin(engine::SceneObject& panelObject, engine::Vector3 target,
                              float strength);

    engine::Vector3 target;
    float strength = 10;
    bool ignoreTimeScale = true;
    std::function<void()> onFinished;

    bool IsMoving() const { return Enabled(); }
    void Stop() { SetEnabled(false); }

    void Update() override;
};

}  // namespace toolkit
