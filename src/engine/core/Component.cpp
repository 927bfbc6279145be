/*
 * Forwards a component's requests to its owner object and to the scene that object is in. The
 * scene keeps the routines and timed calls and does the going live and leaving; this code decides
 * whether a request may reach it. Without an owner or a scene, requests are dropped or answered
 * with an empty result.
 */
#include "engine/core/Component.h"

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

Scene* Component::ActiveScene() const {
    return owner_ ? owner_->GetScene() : nullptr;
}

// The flag is stored even when the object is inactive or outside a scene; only the switch to or
// from live is skipped then. Checking live_ keeps the scene from being told twice.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Scene* scene = ActiveScene();
    if (!scene || !owner_->ActiveInHierarchy() || destroyed_) {
        return;
    }
    if (enabled && !live_) {
        scene->GoLive(*this);
    } else if (!enabled && live_) {
        scene->LeaveLive(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = ActiveScene();
    if (!scene || !owner_->ActiveInHierarchy() || destroyed_) {
        Log::Warning("A routine cannot start on an inactive object", owner_ ? Name() : "");
        return {};
    }
    return scene->Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (Scene* scene = ActiveScene()) {
        scene->StopRoutines(*this);
    }
}

// Unlike StartRoutine, this accepts an inactive object. A return of 0 means nothing was scheduled.
std::uint64_t Component::CallAfter(double gameSeconds, std::function<void()> call) {
    Scene* scene = ActiveScene();
    if (!scene || destroyed_) {
        Log::Warning("A timed call needs an object in a scene", owner_ ? Name() : "");
        return 0;
    }
    return scene->AddTimedCall(*this, gameSeconds, std::move(call));
}

void Component::CancelCall(std::uint64_t id) {
    if (Scene* scene = ActiveScene()) {
        scene->CancelTimedCall(id);
    }
}

void Component::CancelAllCalls() {
    if (Scene* scene = ActiveScene()) {
        scene->CancelTimedCalls(*this);
    }
}

bool Component::HasPendingCalls() const {
    const Scene* scene = ActiveScene();
    return scene && scene->HasTimedCalls(*this);
}

}  // namespace engine
