#include "toolkit/ChildArranger.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Root.h"

namespace toolkit {

void ChildArranger::Reposition() {
    repositionNow = false;
    Arrange(GetChildList());
    if (onReposition) {
        // A copy: the callback may replace itself.
        const std::function<void()> callback = onReposition;
        callback();
    }
}

void ChildArranger::Clear() {
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        children.emplace_back(Owner().Child(i));
    }
    // In a scene, each goes off the list at once, stops taking part in the frame and goes at
    // its end. They stop in list order, leave from the last (so that a long list costs a
    // step a child, not a shift of all the rest) and are destroyed in list order.
    for (const engine::Ref<engine::SceneObject>& ref : children) {
        if (engine::SceneObject* child = ref.Get(); child && child->GetScene()) {
            child->SetActive(false);
        }
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (engine::SceneObject* child = it->Get(); child && child->GetScene()) {
            child->SetParent(nullptr);
        }
    }
    for (const engine::Ref<engine::SceneObject>& ref : children) {
        if (engine::SceneObject* child = ref.Get()) {
            engine::Destroy(*child);  // outside a scene this frees it now
        }
    }
    Reposition();
}

std::vector<engine::SceneObject*> ChildArranger::GetChildList() const {
    std::vector<engine::SceneObject*> list;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        engine::SceneObject& child = Owner().Child(i);
        if (!hideInactive || child.ActiveSelf()) {
            list.push_back(&child);
        }
    }
    using engine::SceneObject;
    if (sorting == Sorting::ByName) {
        std::stable_sort(list.begin(), list.end(), [](const SceneObject* a, const SceneObject* b) {
            return a->Name() < b->Name();
        });
    } else if (sorting == Sorting::Custom && customSort) {
        std::stable_sort(
            list.begin(), list.end(),
            [this](const SceneObject* a, const SceneObject* b) { return customSort(*a, *b); });
    }
    return list;
}

void ChildArranger::Start() {
    Reposition();
}

void ChildArranger::OnActivated() {
    layoutStage_ = Root::OnLayout().Connect([this] {
        if (repositionNow) {
            Reposition();
        }
    });
}

void ChildArranger::OnDeactivated() {
    layoutStage_.Disconnect();
}

}  // namespace toolkit
