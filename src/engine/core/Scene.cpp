/*
 * Drives the scene's components through start hooks, update passes, routines and timed calls, then
 * destroys what was queued and applies a requested scene change. Components join and leave live_
 * as they are activated, and leaving punches a hole so that a pass in progress keeps its indexes.
 * running_ holds the components whose code is on the call stack, with a null entry for guarded
 * work; immediate destruction consults it and falls back to the queue. Weak Refs in the queues let
 * targets disappear before their turn comes.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Tolerance for due times that game time reaches by summing frame durations.
constexpr double kTimeEpsilon = 1e-9;

std::map<std::string, Scene::SceneBuilder>& SceneBuilders() {
    static std::map<std::string, Scene::SceneBuilder> builders;
    return builders;
}

// Runs the destruction hooks of a subtree that has already been deactivated.
void RunDestroyedHooks(SceneObject& object, auto&& hook) {
    // The counts are read again on every step, so the loop follows a hook that adds components. An
    // object's own hooks run before those of its children.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        hook(object, i);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        RunDestroyedHooks(object.Child(i), hook);
    }
}

}  // namespace

Scene* Scene::active_ = nullptr;

Scene::Scene() = default;

Scene::~Scene() {
    // Tear everything down through the normal path so that OnDeactivated / OnDestroyed run
    // (components save their state there), newest roots first.
    running_.clear();
    // Reads back() afresh each time because hooks may add or remove roots. Relies on running_
    // being empty: a deferred destruction would leave the root in place and the loop would not
    // advance.
    while (!roots_.empty()) {
        DestroyNow(*roots_.back());
    }
    // Another scene may have become the active one meanwhile, and that one must stay.
    if (active_ == this) {
        active_ = nullptr;
    }
}

SceneObject& Scene::CreateRoot(std::string name) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    // Owned and listed before activation, so a hook that runs during activation can already find
    // the object by path.
    roots_.push_back(std::move(object));
    ref.SetSceneRecursive(this);
    ref.RefreshActivation();
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    // "UI/Menu/Play" looks for the root "UI" and passes "Menu/Play" on to it. The first root with
    // that name decides: a later root of the same name is not tried, even when the rest of the
    // path is missing under the first.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() == rootName) {
            return slash == std::string_view::npos ? root.get()
                                                   : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// ---- live components ---------------------------------------------------------------------

void Scene::GoLive(Component& component) {
    component.live_ = true;
    // The slot is remembered so that LeaveLive can clear the entry without searching.
    component.liveSlot_ = live_.size();
    live_.push_back(&component);
    ++liveCount_;
    if (!component.started_) {
        pendingStart_.emplace_back(component);
    }
    // Runs last, when the slot and the count are already right, because the hook may itself cause
    // the component to leave again.
    Invoke(component, [](Component& c) { c.OnActivated(); });
}

void Scene::LeaveLive(Component& component) {
    component.live_ = false;
    // Leaves a hole instead of erasing: erasing would shift later entries, making their liveSlot_
    // values wrong and a running pass skip a component.
    live_[component.liveSlot_] = nullptr;
    component.liveSlot_ = Component::kNoSlot;
    --liveCount_;
    Invoke(component, [](Component& c) { c.OnDeactivated(); });
}

void Scene::CompactLive() {
    // Compacts once there are 64 holes, or more holes than live components. With 100 slots, 60
    // live ones leave 40 holes and nothing happens, while 40 live ones leave 60 holes and the list
    // is packed.
    if (live_.size() - liveCount_ < 64 && live_.size() - liveCount_ <= liveCount_) {
        return;
    }
    std::size_t out = 0;
    for (Component* component : live_) {
        if (component) {
            // out never passes the slot being read, so packing in place overwrites only entries
            // already visited, and the live order is kept.
            component->liveSlot_ = out;
            live_[out++] = component;
        }
    }
    live_.resize(out);
}

bool Scene::IsRunning(const SceneObject& object) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Component* c) {
        // Null entries mark guarded work and have no owner to test; InGuardedWork looks for those.
        return c && c->owner_->GetTransform().IsChildOf(object.GetTransform());
    });
}

// True means the caller must queue the destruction: freeing an object while one of its methods is
// on the call stack would return into freed memory. Only the case of the object's own code is
// logged.
bool Scene::MustDefer(bool ownCodeRuns, const char* what, const std::string& name) const {
    if (ownCodeRuns) {
        Log::Warning(std::string("DestroyNow on ") + what +
                         " whose code is running; destroying at the end of the frame instead",
                     name);
        return true;
    }
    // Inside guarded work, code of any object may be below us: wait for the frame's end.
    return InGuardedWork();
}

bool Scene::InGuardedWork() const {
    return std::find(running_.begin(), running_.end(), nullptr) != running_.end();
}

// ---- frame steps ---------------------------------------------------------------------------

void Scene::RunStarts() {
    // Components that go live during a Start wait for the next frame's Starts.
    std::vector<Ref<Component>> starting;
    starting.swap(pendingStart_);
    for (const Ref<Component>& ref : starting) {
        Component* component = ref.Get();
        // A component that was switched off and on before its Start is queued twice, and started_
        // drops the second entry. One that is not live now is dropped too, and GoLive queues it
        // again later.
        if (component && component->live_ && !component->started_) {
            // Set before the hook, so a component reactivated inside its own Start is not queued
            // for a second one.
            component->started_ = true;
            Invoke(*component, [](Component& c) { c.Start(); });
        }
    }
}

void Scene::RunOnLive(void (Component::*hook)()) {
    // Components that go live during the pass wait for the next frame; those that leave it
    // leave a hole, filled in afterwards.
    const std::size_t count = live_.size();
    // Goes by index because hooks may append to live_ and move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = live_[i];
        // A component that went live after this frame's Starts is skipped until its own Start has
        // run.
        if (component && component->started_) {
            Invoke(*component, [hook](Component& c) { (c.*hook)(); });
        }
    }
    CompactLive();
}

void Scene::RunUpdates() {
    RunOnLive(&Component::Update);
}

void Scene::RunPostUpdates() {
    RunOnLive(&Component::PostUpdate);
}

// ---- routines ------------------------------------------------------------------------------

RoutineHandle Scene::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    // Needed before the first resume, since awaiting a child routine starts the child through the
    // owner.
    routine.handle_.promise().owner = &owner;
    auto state = std::make_shared<RoutineHandle::State>();
    state->routine = std::move(routine);
    state->owner = Ref<Component>(owner);
    ++owner.routineCount_;
    // Listed before it first runs, so that StopRoutines reaches it if that first stretch
    // deactivates the owner. A routine that finishes at once stays listed until RunRoutines clears
    // it out.
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void Scene::Resume(RoutineHandle::State& state) {
    Component* owner = state.owner.Get();
    // Tells RoutineHandle::Stop to set only the flag while the coroutine is on the stack.
    state.executing = true;
    running_.push_back(owner);
    state.routine.handle_.resume();
    running_.pop_back();
    state.executing = false;
    // Frees the coroutine frame for both endings, a normal finish and a stop requested while it
    // ran.
    if (state.stopped || state.routine.handle_.done()) {
        state.stopped = true;
        state.routine = {};
    }
}

void Scene::StopRoutines(const Component& owner) {
    // The count includes stopped routines that are still listed, since RunRoutines lowers it when
    // it erases them. Zero therefore means there is nothing to scan for.
    if (owner.routineCount_ == 0) {
        return;
    }
    for (const auto& state : routines_) {
        if (!state->stopped && state->owner.Get() == &owner) {
            RoutineHandle(state).Stop();
        }
    }
}

void Scene::RunRoutines() {
    const std::int64_t frame = Time::FrameCount();
    // Routines started during this pass lie beyond the count; they have already run up to their
    // first co_await.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: resuming may start other routines, which can move the list's
        // storage.
        const std::shared_ptr<RoutineHandle::State> state = routines_[i];
        if (state->stopped) {
            continue;
        }
        Component* owner = state->owner.Get();
        // An inactive owner ends the routine for good; it does not pause until reactivation.
        if (!owner || !owner->Owner().ActiveInHierarchy()) {
            RoutineHandle(state).Stop();
            continue;
        }
        const RoutineWait& wait = state->routine.handle_.promise().wait;
        // A wait begun in frame 10 is first looked at in frame 11, even for Seconds{0}.
        if (wait.suspendedFrame >= frame) {
            continue;  // never twice in one frame
        }
        // Must come before the condition: a job's condition also reads true when the job is gone,
        // and the routine would resume with nothing to use.
        if (wait.gone && wait.gone()) {
            Log::Warning("The job a routine waits on is gone; the routine ends", owner->Name());
            RoutineHandle(state).Stop();
            continue;
        }
        bool ready = true;
        switch (wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                break;
            case RoutineWait::Kind::GameTime:
                // Ten frames of 0.1 s add up to 0.9999999999999999, so without the tolerance a
                // one-second wait would last an eleventh frame.
                ready = Time::GameTime() + kTimeEpsilon >= wait.at;
                break;
            case RoutineWait::Kind::RealTime:
                ready = Time::RealTime() + kTimeEpsilon >= wait.at;
                break;
            case RoutineWait::Kind::Condition:
                ready = !wait.condition || wait.condition();
                break;
        }
        if (ready && !state->stopped) {
            Resume(*state);
        }
    }
    // Erased after the pass, so the indexes above stay valid. An owner that is already gone has no
    // count to lower.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineHandle::State>& state) {
        if (!state->stopped) {
            return false;
        }
        if (Component* owner = state->owner.Get()) {
            --owner->routineCount_;
        }
        return true;
    });
}

// ---- timed calls ---------------------------------------------------------------------------

std::uint64_t Scene::AddTimedCall(Component& owner, double seconds, std::function<void()> call) {
    const std::uint64_t id = ++lastTimedCallId_;
    timedCalls_.push_back({id, Ref<Component>(owner), Time::GameTime() + seconds,
                           Time::FrameCount(), std::move(call)});
    return id;
}

void Scene::CancelTimedCall(std::uint64_t id) {
    std::erase_if(timedCalls_, [id](const TimedCall& call) { return call.id == id; });
}

void Scene::CancelTimedCalls(const Component& owner) {
    std::erase_if(timedCalls_,
                  [&](const TimedCall& call) { return !call.owner || call.owner.Get() == &owner; });
}

void Scene::MoveTimedCalls(const SceneObject& subtree, Scene& to) {
    // Due times move unchanged because every scene reads the same game clock. The target must be a
    // different scene, since this list is being filtered while the other one grows.
    std::erase_if(timedCalls_, [&](TimedCall& call) {
        const Component* owner = call.owner.Get();
        if (!owner || !owner->owner_->GetTransform().IsChildOf(subtree.GetTransform())) {
            return false;
        }
        to.timedCalls_.push_back(std::move(call));
        return true;
    });
}

bool Scene::HasTimedCalls(const Component& owner) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(),
                       [&](const TimedCall& call) { return call.owner.Get() == &owner; });
}

void Scene::RunTimedCalls() {
    const double now = Time::GameTime() + kTimeEpsilon;
    const std::int64_t frame = Time::FrameCount();
    std::vector<TimedCall> due;
    std::erase_if(timedCalls_, [&](TimedCall& call) {
        if (!call.owner) {
            return true;
        }
        // A call asked for in frame 7 with zero delay is due at once, but 7 < 7 fails, so it runs
        // in frame 8 at the earliest.
        if (call.askedInFrame < frame && call.due <= now) {
            due.push_back(std::move(call));
            return true;
        }
        return false;
    });
    // After a long frame several calls may be due: one due at 2.0 runs before one due at 2.1,
    // whichever was added first. Equal times keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(),
                     [](const TimedCall& a, const TimedCall& b) { return a.due < b.due; });
    for (TimedCall& call : due) {
        // Checked again because an earlier call in this batch may have destroyed the owner.
        if (Component* owner = call.owner.Get()) {
            Invoke(*owner, [&call](Component&) { call.call(); });
        }
    }
}

// ---- destruction ---------------------------------------------------------------------------

void Scene::DetachRoot(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& into) {
    // From the back: the newest roots (a list's cleared entries) go first.
    const auto found =
        std::find_if(roots_.rbegin(), roots_.rend(),
                     [&](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
    if (found != roots_.rend()) {
        // A reverse iterator's base lies one past its element: for roots A, B, C with C found,
        // base() is the end and one step back is C.
        const auto it = std::prev(found.base());
        // Handed to the caller instead of freed here, so that roots_ is whole again before any
        // destructor runs.
        into.push_back(std::move(*it));
        roots_.erase(it);
    }
}

void Scene::RunDeferredDestroys() {
    // Destruction hooks may ask for more destruction; keep going until the lists are empty,
    // within reason.
    for (int round = 0; round < 16; ++round) {
        if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) {
            break;
        }
        std::vector<Ref<Component>> components;
        // Swapped out so that requests made by hooks land in a fresh list for the next round.
        // Whatever is left after 16 rounds stays queued for the next call.
        components.swap(pendingComponentDestroys_);
        for (const Ref<Component>& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyNow(*component);
            }
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingObjectDestroys_);
        for (const Ref<SceneObject>& ref : objects) {
            // Empty when the object was queued twice or went away with its parent.
            if (SceneObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
    // Comes after the queued destructions, so their hooks run before the scene is replaced.
    ApplyPendingLoad();
}

void Destroy(SceneObject& object) {
    Scene* scene = object.GetScene();
    if (!scene) {
        // Without a scene a child is still owned by its parent and can be freed at once. A
        // parentless object is owned by a pointer held elsewhere, which cannot be released from
        // here.
        if (object.Parent()) {
            DestroyNow(object);
        } else {
            Log::Error("Destroy: a detached object belongs to whoever holds it", object.Name());
        }
        return;
    }
    // Only queued: the object stays in the tree and active until the deferred destructions run.
    scene->pendingObjectDestroys_.emplace_back(object);
}

void Destroy(Component& component) {
    Scene* scene = component.Owner().GetScene();
    if (!scene) {
        DestroyNow(component);
        return;
    }
    scene->pendingComponentDestroys_.emplace_back(component);
}

void Scene::ReportException(const Component& component, const char* what) {
    // Name the component's class as it is written, not as the compiler mangles it.
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, so the name is
    // copied into a string before free. If demangling fails, the raw name is used.
    char* readable = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    const std::string type = status == 0 && readable ? readable : typeid(component).name();
    std::free(readable);
    Log::Error("Exception in " + type + ": " + what, component.Name());
}

void Scene::ReportFailure(const char* kind, const std::string& name, const char* what) {
    Log::Error(std::string(kind) + " failed: " + what, name);
}

void DestroyNow(Component& component) {
    Scene::DestroyComponentNow(component);
}

void DestroyNow(SceneObject& object) {
    Scene::DestroyObjectNow(object);
}

void Scene::Retire(Component& component) {
    StopRoutines(component);
    CancelTimedCalls(component);
    if (component.awoken_ && !component.destroyed_) {
        // Set before the hook, so a destruction requested from inside OnDestroyed does not run the
        // hook again. A component that never awoke is only marked.
        component.destroyed_ = true;
        Invoke(component, [](Component& c) { c.OnDestroyed(); });
    }
    component.destroyed_ = true;
}

void Scene::DestroyComponentNow(Component& component) {
    SceneObject& owner = *component.owner_;
    Scene* scene = owner.GetScene();
    if (scene) {
        const bool ownCodeRuns = std::find(scene->running_.begin(), scene->running_.end(),
                                           &component) != scene->running_.end();
        if (scene->MustDefer(ownCodeRuns, "a component", owner.Name())) {
            // Queued here, the component comes back through DestroyNow in RunDeferredDestroys.
            Destroy(component);
            return;
        }
        // Leaving first keeps the hook order: OnDeactivated, then OnDestroyed.
        if (component.live_) {
            scene->LeaveLive(component);
        }
        scene->Retire(component);
    }
    component.destroyed_ = true;
    owner.RemoveComponent(component);
}

void Scene::DestroyObjectNow(SceneObject& object) {
    Scene* scene = object.GetScene();
    if (!scene) {
        // No scene means no hooks to run here; erasing the parent's owning pointer frees the
        // subtree directly.
        if (SceneObject* parent = object.Parent()) {
            std::erase_if(parent->transform_.children_, [&](const std::unique_ptr<SceneObject>& o) {
                return o.get() == &object;
            });
        } else {
            Log::Error("DestroyNow: a detached object belongs to whoever holds it", object.Name());
        }
        return;
    }
    if (scene->MustDefer(scene->IsRunning(object), "an object", object.Name())) {
        Destroy(object);
        return;
    }
    // Deactivate the subtree (OnDeactivated, routines stop), then the OnDestroyed hooks.
    object.activeSelf_ = false;
    object.RefreshActivation();
    RunDestroyedHooks(object, [scene](SceneObject& owner, std::size_t index) {
        scene->Retire(*owner.components_[index]);
    });
    // Take the subtree out of the tree, then let it go.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    if (SceneObject* parent = object.Parent()) {
        auto& siblings = parent->transform_.children_;
        // Looked up only now, because the hooks above may have changed the parent's list of
        // children.
        auto it =
            std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
        if (it != siblings.end()) {
            // doomed keeps the subtree until the function returns, so destructors run when the
            // parent's list is already consistent.
            doomed.push_back(std::move(*it));
            siblings.erase(it);
        }
    } else {
        scene->DetachRoot(object, doomed);
    }
}

// ---- scene change --------------------------------------------------------------------------

void Scene::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    SceneBuilders()[name] = std::move(builder);
}

void Scene::Load(const std::string& name) {
    // Only notes the request, so the calling component survives its own call. Of several requests
    // before the change is applied, the last one wins.
    pendingLoad_ = name;
}

void Scene::ApplyPendingLoad() {
    if (pendingLoad_.empty()) {
        return;
    }
    // Cleared before any hook or builder runs, so a Load made by one of them is kept for the next
    // time instead of being wiped.
    const std::string name = std::exchange(pendingLoad_, {});
    const auto builder = SceneBuilders().find(name);
    // Checked before anything is destroyed, so an unknown name leaves the current scene as it is.
    if (builder == SceneBuilders().end()) {
        Log::Error("No scene is registered under the name " + name);
        return;
    }
    std::vector<SceneObject*> leaving;
    for (const auto& root : roots_) {
        if (!root->KeptAcrossSceneChange()) {
            leaving.push_back(root.get());
        }
    }
    for (SceneObject* root : leaving) {
        DestroyNow(*root);
    }
    name_ = name;
    // Builds into this same Scene next to the roots that were kept, whose routines and timed calls
    // carry on.
    builder->second(*this);
}

}  // namespace engine
