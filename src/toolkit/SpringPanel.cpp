/*
 * Eases an object toward a target by covering a share of the remaining way each frame. Begin fills
 * in the component's fields and enables it; Update then takes one step a frame, keeps the clip
 * window still, and disables the component on arrival. A callback has to be set on the reference
 * Begin returns, since Begin clears the field.
 */
#include "toolkit/SpringPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"

namespace toolkit {

SpringPanel& SpringPanel::Begin(engine::SceneObject& panelObject, engine::Vector3 target,
                                float strength) {
    SpringPanel* spring = panelObject.GetComponent<SpringPanel>();
    if (!spring) {
        spring = &panelObject.AddComponent<SpringPanel>();
    }
    spring->target = target;
    spring->strength = strength;
    spring->onFinished = nullptr;
    spring->SetEnabled(true);
    return *spring;
}

void SpringPanel::Update() {
    const double seconds =
        ignoreTimeScale ? std::min(engine::Time::RealDeltaTime(), engine::Time::kMaxFrameDelta)
                        : engine::Time::DeltaTime();
    if (seconds <= 0) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vector3 from = transform.LocalPosition();
    // At strength 10, a frame of 0.1 s gives 1 - e^-1, about 0.63 of the way left. A negative
    // strength counts as 0 and gives no motion.
    const float share = 1 - static_cast<float>(std::exp(-std::max(0.0f, strength) * seconds));
    engine::Vector3 to = from + (target - from) * share;
    const bool arrived = (target - to).Length() < kArrived;
    if (arrived) {
        to = target;
    }
    const engine::Vector3 step = to - from;
    if (ScrollView* view = GetComponent<ScrollView>()) {
        view->MoveRelative({step.x, step.y});
        engine::Vector3 position = transform.LocalPosition();
        position.z = to.z;
        transform.SetLocalPosition(arrived ? target : position);
    } else {
        transform.SetLocalPosition(to);
        if (Panel* panel = GetComponent<Panel>(); panel && panel->GetClipping() != Clipping::None) {
            const engine::Vector3 scale = transform.LocalScale();
            // The step is in the parent's units and the offset in the panel's own, so at scale 2 a
            // step of 10 shifts the offset by 5.
            const engine::Vector2 offset = panel->ClipOffset();
            panel->SetClipOffset({offset.x - (scale.x != 0 ? step.x / scale.x : 0),
                                  offset.y - (scale.y != 0 ? step.y / scale.y : 0)});
        }
    }
    if (arrived) {
        // Disabling comes before the callback, so a movement begun inside it stays enabled.
        SetEnabled(false);
        if (onFinished) {
            const std::function<void()> callback = onFinished;  // it may begin a new movement
            callback();
        }
    }
}

}  // namespace toolkit
