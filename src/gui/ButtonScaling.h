// ButtonScaling: a button's bounce as it appears. The interface's switches keep the bounce
// off (GuiSettings), so it only keeps its bookkeeping.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace toolkit {
class TweenScale;
}

class ButtonScaling : public engine::Component {
public:
    static constexpr float Speed = 6.0f;
    static int delay;
    static int buttonCount;

    bool started = false;
    engine::Ref<engine::SceneObject> parentScaleObject;  // dropped at the first frame
    float creationTime = 0;
    float runningTime = 0;
    float lastRealTime = 0;
    engine::Ref<toolkit::TweenScale> tweenScale;

    // Marks the button started; the bounce itself stays off (GuiSettings).
    void StartButtonAnimation() { started = true; }
    void End() { started = true; }
    void UpdatePercentage();
    static void ResetDelay();
    // Puts a new object `name` between `thistransform` and its parent, at scale one and no
    // offset, so that a bounce can scale the new parent; returns `thistransform`.
    static engine::Transform& CreateParent(engine::Transform& thistransform,
                                           const std::string& name);

    void OnActivated() override { StartButtonAnimation(); }
    void Start() override { parentScaleObject = nullptr; }
};
