/*
 * Builds and rearranges the object tree and turns changes of structure or flag into component
 * activation. Adopting, moving and SetActive first settle the links, scene_ and activeSelf_, then
 * call RefreshActivation, which compares the wanted state with activeInHierarchy_ and walks down
 * the subtree. On the way it uses the Scene to run Awake, to add or drop live components and to
 * stop routines. Awake may re-enter this code, so state is set before the call and read again
 * after it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Objects in a scene are torn down by DestroyNow before they get here; this only guards
    // the live list against a component that is somehow still on it.
    if (scene_) {
        for (auto& component : components_) {
            if (component->live_) {
                // Leaves a hole instead of erasing, because the other components' liveSlot_ values
                // are indexes into the same list.
                scene_->live_[component->liveSlot_] = nullptr;
                --scene_->liveCount_;
                component->live_ = false;
            }
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActivation();
}

SceneObject* SceneObject::Parent() const {
    return transform_.parent_ ? &transform_.parent_->Owner() : nullptr;
}

SceneObject& SceneObject::Child(std::size_t index) const {
    return transform_.Child(index).Owner();
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return AdoptChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    assert(child && !child->Parent() && !child->scene_ && "AdoptChild takes a detached object");
    SceneObject& ref = *child;
    child->transform_.parent_ = &transform_;
    transform_.children_.push_back(std::move(child));
    ref.SetSceneRecursive(scene_);
    ref.RefreshActivation();
    return ref;
}

void SceneObject::SetParent(SceneObject* parent) {
    // A nullptr parent counts as no change only for a scene root. A detached top object has no
    // parent either, but goes on to the error below.
    if (parent == Parent() && (parent || scene_)) {
        return;
    }
    if (parent && parent->GetTransform().IsChildOf(transform_)) {
        Log::Error("An object cannot become a child of itself or of its own descendant", name_);
        return;
    }
    std::vector<std::unique_ptr<SceneObject>>* owner = nullptr;
    if (transform_.parent_) {
        owner = &transform_.parent_->children_;
    } else if (scene_) {
        owner = &scene_->roots_;
    } else {
        Log::Error("SetParent needs an object in a tree; adopt a detached object instead", name_);
        return;
    }
    Scene* const oldScene = scene_;
    Scene* const newScene = parent ? parent->scene_ : scene_;
    // Into another scene, or out of every scene: leave the old tree first, while its scene's
    // books still hold the subtree, as a deactivation would.
    if (newScene != oldScene) {
        // With the flag forced off, the refresh takes the deactivation path while scene_ is still
        // the old scene, so LeaveLive and StopRoutines work on the right lists. The flag is then
        // put back for the final refresh.
        const bool wasActiveSelf = activeSelf_;
        activeSelf_ = false;
        RefreshActivation();
        activeSelf_ = wasActiveSelf;
    }

    // From the back: a list emptied from its last child takes a step a child.
    const auto found =
        std::find_if(owner->rbegin(), owner->rend(),
                     [this](const std::unique_ptr<SceneObject>& o) { return o.get() == this; });
    assert(found != owner->rend());
    // base() points one past the match: for the last of three children it is index 3, and prev
    // gives 2.
    const auto it = std::prev(found.base());
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    owner->erase(it);
    transform_.parent_ = nullptr;
    if (parent) {
        transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(std::move(self));
    } else {
        newScene->roots_.push_back(std::move(self));
    }

    if (newScene != oldScene) {
        if (oldScene && newScene) {
            oldScene->MoveTimedCalls(*this, *newScene);
        }
        SetSceneRecursive(newScene);
    }
    RefreshActivation();
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        // "Menu/ButtonPlay" yields "Menu", then "ButtonPlay" with nothing left, which ends the
        // loop. An empty path returns this object. Only the first child with a matching name is
        // followed, so a second "Menu" is not searched.
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (std::size_t i = 0; i < current->ChildCount() && !next; ++i) {
            if (current->Child(i).Name() == name) {
                next = &current->Child(i);
            }
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    const SceneObject* parent = Parent();
    return parent ? parent->Path() + "/" + name_ : name_;
}

void SceneObject::KeepAcrossSceneChange() {
    SceneObject* root = this;
    while (root->Parent()) {
        root = root->Parent();
    }
    root->keepAcrossSceneChange_ = true;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        // Marked before the call, so that a refresh set off by Awake does not awaken the component
        // again.
        ref.awoken_ = true;
        scene_->Invoke(ref, [](Component& c) { c.Awake(); });
        // Awake may have disabled or destroyed the component, deactivated the object, or already
        // made the component live through a nested refresh.
        if (ref.enabled_ && activeInHierarchy_ && !ref.destroyed_ && !ref.live_) {
            scene_->GoLive(ref);
        }
    }
    return ref;
}

void SceneObject::RemoveComponent(Component& component) {
    std::erase_if(components_,
                  [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

bool SceneObject::ParentActiveInHierarchy() const {
    const SceneObject* parent = Parent();
    return parent ? parent->activeInHierarchy_ : true;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : transform_.children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::RefreshActivation() {
    const bool should = activeSelf_ && scene_ && ParentActiveInHierarchy();
    // Children depend on this object only through activeInHierarchy_, so an unchanged value means
    // the subtree needs no visit. Activating a child of an inactive parent ends here.
    if (should == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = should;
    // Hooks may add components, or change activation again; re-check as we go.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.destroyed_) {
            continue;
        }
        if (should) {
            // An earlier Awake may have deactivated this object; the nested refresh has then dealt
            // with its components, so this pass stops.
            if (!activeInHierarchy_) {
                break;
            }
            if (!component.awoken_) {
                component.awoken_ = true;
                scene_->Invoke(component, [](Component& c) { c.Awake(); });
            }
            if (component.enabled_ && activeInHierarchy_ && !component.live_) {
                scene_->GoLive(component);
            }
        } else {
            if (activeInHierarchy_) {
                break;
            }
            if (component.live_) {
                scene_->LeaveLive(component);
            }
            // Kept outside the live_ check, so a disabled component's routines end as well.
            if (scene_) {
                scene_->StopRoutines(component);
            }
        }
    }
    // Children come after the object's own components, so a parent's Awake runs before theirs.
    // Each child works out its state afresh, so this loop stays correct after a nested change.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        transform_.children_[i]->RefreshActivation();
    }
}

}  // namespace engine
