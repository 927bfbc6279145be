// UiCamera: turns pointer input into press, click and drag on the widget under the pointer.
//
// The backend (or a test) reports pointer positions in screen pixels. A press goes to the
// top-most hit widget (a widget that is a hit target, inside its panels' clip): every component
// of that widget's object gets OnPress(true), and OnPress(false) on release. A release on the
// same object without a drag is a click (OnClick). Moving further than the drag threshold
// while pressed is a drag instead: it goes to the nearest DragTarget on the pressed object or
// above it (so dragging a list entry scrolls its list).
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Pointer.h"

namespace toolkit {

class Widget;
class Root;

// Something that can be dragged: a scroll view, a slider.
class DragTarget {
public:
    virtual ~DragTarget() = default;
    virtual void OnDragStart() {}
    // `delta` in the root's virtual units since the previous call.
    virtual void OnDrag(engine::Vector2 delta) = 0;
    virtual void OnDragEnd() {}
};

// It is the engine's pointer receiver: the backend's pointer events reach the current camera.
class UiCamera : public engine::Component, public engine::PointerReceiver {
public:
    // How far (virtual units) a pressed pointer moves before the press becomes a drag.
    float dragThreshold = 10;

    static UiCamera* Current();

    // A layer drawn over the widgets (the canvases) hears of taps first: where it answers an
    // object, the tap goes there and not to the widgets under it.
    using OverlayHitTest = std::function<engine::SceneObject*(engine::Vector2 screen)>;
    static void SetOverlayHitTest(OverlayHitTest test);

    void PointerDown(engine::Vector2 screen) override;
    void PointerMove(engine::Vector2 screen) override;
    void PointerUp(engine::Vector2 screen) override;

    // The top-most widget that takes taps at that point, or nullptr.
    Widget* Raycast(engine::Vector2 screen) const;
    // Where the pointer is, in the root's virtual units.
    engine::Vector2 PointerWorldPosition() const { return pointerWorld_; }
    engine::SceneObject* PressedObject() const { return pressed_.Get(); }
    bool IsPressed() const { return isPressed_; }
    bool IsDragging() const { return dragging_; }

    void Awake() override;
    void OnDestroyed() override;

private:
    Root* FindRoot() const;
    // What a tap at `screen` lands on: the overlay first, then the widgets.
    engine::SceneObject* HitObject(engine::Vector2 screen) const;
    engine::Vector2 ToWorld(engine::Vector2 screen) const;

    engine::Ref<engine::SceneObject> pressed_;
    engine::Ref<engine::Component> dragTarget_;
    engine::Vector2 pressWorld_;
    engine::Vector2 pointerWorld_;
    bool isPressed_ = false;
    bool dragging_ = false;
};

}  // namespace toolkit
