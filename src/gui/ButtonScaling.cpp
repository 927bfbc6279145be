/*
 * Keeps a real-time clock for each button and two counters shared by all buttons, and can slip an
 * extra object between a button and its parent.
 */
#include "gui/ButtonScaling.h"

#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

int ButtonScaling::delay = 0;
int ButtonScaling::buttonCount = 0;

namespace {
// The counters are static and outlive any one button, so they are zeroed through the reset
// registry.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "ButtonScaling",
                                 [] { ButtonScaling::ResetDelay(); });
}  // namespace

void ButtonScaling::UpdatePercentage() {
    const float now = static_cast<float>(engine::Time::RealTime());
    runningTime += now - lastRealTime;
    lastRealTime = now;
}

void ButtonScaling::ResetDelay() {
    delay = 0;
    buttonCount = 0;
}

engine::Transform& ButtonScaling::CreateParent(engine::Transform& thistransform,
                                               const std::string& name) {
    engine::SceneObject& object = thistransform.Owner();
    engine::SceneObject* oldParent = object.Parent();
    if (!oldParent) {
        return thistransform;  // a root stays a root: there is nothing to put it under
    }
    // The middle object joins the old parent with a neutral scale and offset before the button
    // moves under it, so it adds no change of its own.
    engine::SceneObject& middle = oldParent->CreateChild(name);
    middle.GetTransform().SetLocalScale({1, 1, 1});
    middle.GetTransform().SetLocalPosition({0, 0, 0});
    object.SetParent(&middle);
    return thistransform;
}
