// Scene: the tree of objects that the frame loop runs, and the per-frame machinery behind
// components: the list of live components, pending Starts, routines, timed calls and
// deferred destroys.
//
// Index
//   Objects      CreateRoot, AddRoot, roots, Find by path, FindObjectOfType
//   Frame steps  RunStarts, RunUpdates, RunRoutines, RunTimedCalls, RunPostUpdates,
//                RunDeferredDestroys (called by FrameLoop in that order)
//   Scene change RegisterScene, Load (takes effect at the end of the frame)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that the frame loop runs; nullptr when there is none.
    static Scene* Active() { return active_; }
    void MakeActive() { active_ = this; }

    SceneObject& CreateRoot(std::string name);
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_.at(index); }
    // "Root/Child/Grandchild", matching names exactly; the first match at each step.
    SceneObject* Find(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Frame steps.
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunTimedCalls();
    void RunPostUpdates();
    void RunDeferredDestroys();

    // Scene change: every root object not kept across scene changes is destroyed, then the
    // builder registered under `name` builds the new content.
    using SceneBuilder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    void Load(const std::string& name);
    // Changes scene at once; only for start-up, outside any frame.
    void LoadNow(const std::string& name) {
        pendingLoad_ = name;
        ApplyPendingLoad();
    }
    const std::string& Name() const { return name_; }

    // The one path by which the engine and the toolkit call into component code (hooks,
    // pointer events, handlers): `target` counts as running for the call, so that DestroyNow
    // on its object, or on an ancestor, waits for the end of the frame instead of freeing
    // code that is still executing; an exception is logged and goes no further.
    template <class Call>
    static void GuardedCall(Component& target, Call&& call);
    // The same for code that belongs to no one component (end-of-frame work, a list of click
    // handlers): while it runs, DestroyNow on any object of this scene waits for the end of
    // the frame. A throw is logged as "<kind> failed: <what>" with `name` as its context.
    template <class Call>
    void GuardedWork(const char* kind, const std::string& name, Call&& call);

    std::size_t LiveComponentCount() const { return liveCount_; }
    std::size_t RoutineCount() const { return routines_.size(); }

private:
    friend class Component;
    friend class SceneObject;
    friend void Destroy(SceneObject&);
    friend void Destroy(Component&);
    friend void DestroyNow(SceneObject&);
    friend void DestroyNow(Component&);

    struct TimedCall {
        std::uint64_t id;
        Ref<Component> owner;
        double due;
        std::int64_t askedInFrame;
        std::function<void()> call;
    };

    // Live list upkeep (components that are active and enabled).
    void GoLive(Component& component);
    void LeaveLive(Component& component);
    void CompactLive();
    void RunOnLive(void (Component::*hook)());
    // Calls `hook` on `component` with the component marked as running, so that DestroyNow
    // on its own object defers instead of freeing code that is still executing.
    template <class Hook>
    void Invoke(Component& component, Hook hook);
    bool IsRunning(const SceneObject& object) const;
    static void ReportException(const Component& component, const char* what);
    static void ReportFailure(const char* kind, const std::string& name, const char* what);
    bool InGuardedWork() const;
    // Whether a DestroyNow must wait for the end of the frame: the target's own code runs
    // (said in a warning), or guarded work is on the stack.
    bool MustDefer(bool ownCodeRuns, const char* what, const std::string& name) const;
    static void DestroyObjectNow(SceneObject& object);
    // A deactivated component's last rites: its routines and timed calls end, OnDestroyed
    // runs once (if it was awoken), and it counts as destroyed.
    void Retire(Component& component);
    static void DestroyComponentNow(Component& component);

    RoutineHandle Start(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void Resume(RoutineHandle::State& state);
    std::uint64_t AddTimedCall(Component& owner, double seconds, std::function<void()> call);
    void CancelTimedCall(std::uint64_t id);
    void CancelTimedCalls(const Component& owner);
    bool HasTimedCalls(const Component& owner) const;
    // Hands the timed calls of the subtree's components over to `to`.
    void MoveTimedCalls(const SceneObject& subtree, Scene& to);

    void DetachRoot(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& into);
    void ApplyPendingLoad();

    static Scene* active_;

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> live_;  // not owned; holes are nullptr until compacted
    std::size_t liveCount_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::shared_ptr<RoutineHandle::State>> routines_;
    std::vector<TimedCall> timedCalls_;
    inline static std::uint64_t lastTimedCallId_ = 0;  // across scenes: calls move with objects
    std::vector<Ref<SceneObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    // Component code on the call stack right now; nullptr stands for code of any object.
    std::vector<const Component*> running_;
    std::string pendingLoad_;
};

template <class Hook>
void Scene::Invoke(Component& component, Hook hook) {
    running_.push_back(&component);
    try {
        hook(component);
    } catch (const std::exception& e) {
        ReportException(component, e.what());
    } catch (...) {
        ReportException(component, "unknown exception");
    }
    running_.pop_back();
}

template <class Call>
void Scene::GuardedCall(Component& target, Call&& call) {
    if (Scene* scene = target.Owner().GetScene()) {
        scene->Invoke(target, std::forward<Call>(call));
        return;
    }
    try {
        call(target);
    } catch (const std::exception& e) {
        ReportException(target, e.what());
    } catch (...) {
        ReportException(target, "unknown exception");
    }
}

template <class Call>
void Scene::GuardedWork(const char* kind, const std::string& name, Call&& call) {
    running_.push_back(nullptr);
    try {
        call();
    } catch (const std::exception& e) {
        ReportFailure(kind, name, e.what());
    } catch (...) {
        ReportFailure(kind, name, "unknown exception");
    }
    running_.pop_back();
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
        for (T* found : root->GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : roots_) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
