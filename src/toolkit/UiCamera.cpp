/*
 * Turns pointer positions into OnPress, OnClick and drag calls on scene objects. The live cameras
 * share one list and one overlay hook, and the engine asks Current() which camera receives input.
 * A press hit-tests the overlay and then the widgets, and remembers the object it landed on. Moves
 * compare against the press point until the threshold is reached, and the release settles whether
 * it was a drag or a click. Targets are held as Refs because any handler may destroy objects
 * between or during these calls.
 */
#include "toolkit/UiCamera.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

namespace toolkit {
namespace {

// Cameras in the order they woke; Current() searches from the back.
std::vector<engine::Ref<UiCamera>>& Cameras() {
    static std::vector<engine::Ref<UiCamera>> cameras;
    return cameras;
}

UiCamera::OverlayHitTest& Overlay() {
    static UiCamera::OverlayHitTest overlay;
    return overlay;
}

// The list and the hook outlive any single camera, so a reset has to empty them explicitly.
const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::UiCamera", [] {
    Cameras().clear();
    Overlay() = nullptr;
});

// Point-in-quad for a convex quad given in order.
bool Inside(const std::array<engine::Vector2, 4>& quad, engine::Vector2 p) {
    bool positive = false;
    bool negative = false;
    // The cross product's sign tells which side of an edge the point lies on. For the square
    // (0,0), (0,1), (1,1), (1,0), the point (0.5,0.5) gives only negative values and is inside;
    // (2,0.5) gives -2 on the first edge and +1 on the third, so it is outside. Either winding
    // works, and a point on an edge counts as inside because zero sets neither flag.
    for (int i = 0; i < 4; ++i) {
        const engine::Vector2 a = quad[i];
        const engine::Vector2 b = quad[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive |= cross > 0;
        negative |= cross < 0;
    }
    return !(positive && negative);
}

std::array<engine::Vector2, 4> Flatten(const std::array<engine::Vector3, 4>& corners) {
    return {{{corners[0].x, corners[0].y},
             {corners[1].x, corners[1].y},
             {corners[2].x, corners[2].y},
             {corners[3].x, corners[3].y}}};
}

// Nested clips add up: the point has to be inside the clip of each soft-clipping panel up the
// chain. Other panels are passed over.
bool InsideClips(const Widget& widget, engine::Vector2 world) {
    for (const Panel* panel = widget.GetPanel(); panel; panel = panel->ParentPanel()) {
        if (panel->GetClipping() == Clipping::SoftClip &&
            !Inside(Flatten(panel->WorldClipCorners()), world)) {
            return false;
        }
    }
    return true;
}

// Calls `call` on each live component of `object`, on the engine's guarded path. Handlers may
// destroy components, so the list is taken as handles first; a handler that throws is logged
// and the rest still hear.
template <class Call>
void ForEachLiveComponent(engine::SceneObject& object, Call call) {
    std::vector<engine::Ref<engine::Component>> components;
    for (engine::Component* component : object.GetComponents<engine::Component>()) {
        components.emplace_back(*component);
    }
    for (const auto& ref : components) {
        // Looked up again right before the call, since an earlier handler may have destroyed or
        // disabled this component.
        if (engine::Component* component = ref.Get();
            component && component->IsActiveAndEnabled()) {
            engine::Scene::GuardedCall(*component, call);
        }
    }
}

// Calls the drag target, if it is still there, on the guarded path.
template <class Call>
void CallDragTarget(const engine::Ref<engine::Component>& target, Call call) {
    if (engine::Component* component = target.Get()) {
        engine::Scene::GuardedCall(*component, [&call](engine::Component& c) {
            // DragTarget is not a Component, so the cast crosses over to the other base of the
            // same object.
            if (auto* drag = dynamic_cast<DragTarget*>(&c)) {
                call(*drag);
            }
        });
    }
}

void SendPress(engine::SceneObject& object, bool pressed) {
    ForEachLiveComponent(object, [pressed](engine::Component& c) { c.OnPress(pressed); });
}

}  // namespace

// The newest active camera wins; when it is disabled, input falls back to the one that woke before
// it.
UiCamera* UiCamera::Current() {
    for (auto it = Cameras().rbegin(); it != Cameras().rend(); ++it) {
        if (*it && (*it)->IsActiveAndEnabled()) {
            return it->Get();
        }
    }
    return nullptr;
}

void UiCamera::SetOverlayHitTest(OverlayHitTest test) {
    Overlay() = std::move(test);
}

void UiCamera::Awake() {
    Cameras().emplace_back(*this);
    // The finder captures no camera and asks Current() on each call, so it makes no difference
    // which camera installed it last.
    engine::Pointer::SetReceiverFinder([]() -> engine::PointerReceiver* { return Current(); });
}

void UiCamera::OnDestroyed() {
    // Entries whose camera is already gone are swept out along with this one.
    std::erase_if(Cameras(),
                  [this](const engine::Ref<UiCamera>& c) { return !c || c.Get() == this; });
}

Root* UiCamera::FindRoot() const {
    // A root above the camera takes precedence; otherwise the first root listed serves.
    if (Root* own = Owner().GetComponentInParent<Root>()) {
        return own;
    }
    const std::vector<Root*> roots = Root::All();
    return roots.empty() ? nullptr : roots.front();
}

engine::Vector2 UiCamera::ToWorld(engine::Vector2 screen) const {
    const Root* root = FindRoot();
    return root ? root->ScreenToWorld(screen) : screen;
}

Widget* UiCamera::Raycast(engine::Vector2 screen) const {
    const Root* root = FindRoot();
    if (!root) {
        return nullptr;
    }
    const engine::Vector2 world = root->ScreenToWorld(screen);
    const std::vector<Widget*> widgets = root->WidgetsInDrawOrder();
    // Last drawn is on top, so the search runs backwards and stops at the first match. The clip
    // test comes last because it climbs the panel chain.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* widget = *it;
        if (widget->HitTarget() && Inside(Flatten(widget->WorldCorners()), world) &&
            InsideClips(*widget, world)) {
            return widget;
        }
    }
    return nullptr;
}

engine::SceneObject* UiCamera::HitObject(engine::Vector2 screen) const {
    if (const OverlayHitTest& overlay = Overlay()) {
        if (engine::SceneObject* above = overlay(screen)) {
            return above;
        }
    }
    Widget* widget = Raycast(screen);
    return widget ? &widget->Owner() : nullptr;
}

void UiCamera::PointerDown(engine::Vector2 screen) {
    if (isPressed_) {
        PointerUp(screen);  // a lost release: finish the old press first
    }
    // All press state is set before any handler runs. A press on nothing still counts as pressed,
    // but with pressed_ empty it can never drag or click.
    pointerWorld_ = pressWorld_ = ToWorld(screen);
    isPressed_ = true;
    dragging_ = false;
    dragTarget_.Reset();
    engine::SceneObject* hit = HitObject(screen);
    pressed_ = hit ? engine::Ref<engine::SceneObject>(*hit) : nullptr;
    if (engine::SceneObject* object = pressed_.Get()) {
        SendPress(*object, true);
    }
}

void UiCamera::PointerMove(engine::Vector2 screen) {
    const engine::Vector2 world = ToWorld(screen);
    const engine::Vector2 delta = world - pointerWorld_;
    // Updated even with no press, so PointerWorldPosition() follows a hovering pointer.
    pointerWorld_ = world;
    if (!isPressed_ || !pressed_) {
        return;
    }
    if (!dragging_) {
        const engine::Vector2 moved = world - pressWorld_;
        // With a threshold of 10, a press at (0,0) that moves to (6,0) sends nothing. Moving on to
        // (6,8) is a distance of 10 and starts the drag, whose first OnDrag gets (6,8) rather than
        // the last step (0,8), so no movement is lost.
        if (std::hypot(moved.x, moved.y) < dragThreshold) {
            return;
        }
        dragging_ = true;
        // Climbs from the pressed object to the nearest active DragTarget. If there is none,
        // dragging_ stays set all the same, so the release will not click.
        for (engine::SceneObject* object = pressed_.Get(); object && !dragTarget_;
             object = object->Parent()) {
            for (engine::Component* component : object->GetComponents<engine::Component>()) {
                if (dynamic_cast<DragTarget*>(component) && component->IsActiveAndEnabled()) {
                    dragTarget_ = component;
                    break;
                }
            }
        }
        const engine::Vector2 whole = world - pressWorld_;  // the whole way moved so far
        CallDragTarget(dragTarget_, [whole](DragTarget& target) {
            target.OnDragStart();
            target.OnDrag(whole);
        });
        return;
    }
    CallDragTarget(dragTarget_, [delta](DragTarget& target) { target.OnDrag(delta); });
}

void UiCamera::PointerUp(engine::Vector2 screen) {
    // The release position counts as a move first, so a fast swipe with no move reports in between
    // still becomes a drag.
    PointerMove(screen);
    // Kept aside because the flags are cleared before the handlers run.
    const bool wasDragging = dragging_;
    isPressed_ = false;
    dragging_ = false;
    engine::SceneObject* object = pressed_.Get();
    if (object) {
        SendPress(*object, false);
    }
    if (wasDragging) {
        CallDragTarget(dragTarget_, [](DragTarget& target) { target.OnDragEnd(); });
    } else if (object) {
        // Sliding off the object before letting go cancels the click.
        if (HitObject(screen) == object) {
            ForEachLiveComponent(*object, [](engine::Component& c) { c.OnClick(); });
        }
    }
    pressed_.Reset();
    dragTarget_.Reset();
}

}  // namespace toolkit
