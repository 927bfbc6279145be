// Component: behaviour attached to a SceneObject.
//
// Hooks, in the order an object's life calls them:
//   Awake         once, when the object is first active in a scene (or at once, if it is)
//   OnActivated   each time the component becomes active and enabled
//   Start         once, before the component's first Update
//   Update        every frame while active and enabled
//   PostUpdate    every frame, after all Updates and routines
//   OnDeactivated each time it stops being active and enabled (deactivation, disabling,
//                 destruction)
//   OnDestroyed   once, when it is destroyed (only if it was awoken)
//   OnClick, OnPress(bool) come from the UI camera when the user taps the object.
//
// Components reach other objects through Ref<T> handles; Owner() is safe to hold as a
// reference because a component never outlives its object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in a scene: the component receives its frame calls.
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Starts `routine` on this component (see Routine.h). An inactive component cannot start
    // routines: the call logs a warning and the routine is dropped.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Runs `call` once after `gameSeconds` of game time (never in the frame it was asked
    // for). Pending calls go with the component when it is destroyed; they keep counting
    // while the object is inactive.
    std::uint64_t CallAfter(double gameSeconds, std::function<void()> call);
    void CancelCall(std::uint64_t id);
    void CancelAllCalls();
    bool HasPendingCalls() const;

    virtual void Awake() {}
    virtual void OnActivated() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void PostUpdate() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnClick() {}
    virtual void OnPress(bool /*pressed*/) {}

private:
    friend class SceneObject;
    friend class Scene;

    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    Scene* ActiveScene() const;

    SceneObject* owner_ = nullptr;  // not owned; set when added
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;  // OnDestroyed has run, or is queued to
    std::size_t liveSlot_ = kNoSlot;
    int routineCount_ = 0;
};

}  // namespace engine
