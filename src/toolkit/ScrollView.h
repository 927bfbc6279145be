// ScrollView: lets the user drag the content of a clipping panel under its fixed window.
//
// It sits on the panel's object; the content is every widget under it. Scrolling moves the
// panel's object one way and its clip offset the other, so the window stays where the scene
// put it while the content slides. Positions and moves are in the units of the object's
// parent (the root's virtual units in a plain tree); the object is expected not to be rotated.
//
// The content's start is its top-left corner at the window's top-left. Content smaller than
// the window along an axis belongs at the start on that axis.
//
// Dragging: any press inside the content that becomes a drag reaches the view (see UiCamera),
// so entries that take taps still scroll their list; a hit-target widget behind them makes
// the gaps draggable too. While dragged past its content's edge the content follows at half
// the pace, and on release it springs back when `restrictWithinPanel` is set. Released in
// motion, the content carries on and slows down (`momentumDecay`: the speed falls by the
// share 1 - e^(-decay * seconds), so a fling goes the same way at any frame rate).
//
// Time: drags, momentum and springs run on real time, so lists scroll while the game is
// paused (time scale 0) as when it is not; clear `ignoreTimeScale` to use game time instead.
#pragma once

#include <optional>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/UiCamera.h"
#include "toolkit/WidgetBounds.h"

namespace toolkit {

class Panel;

class ScrollView : public engine::Component, public DragTarget {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    // Below this speed (units per second) the content counts as resting.
    static constexpr float kRestingSpeed = 5;

    Movement movement = Movement::Vertical;
    bool restrictWithinPanel = true;
    // Content that fits its window along an axis cannot be dragged along it.
    bool disableDragIfFits = false;
    float momentumDecay = 5;
    // How hard the content is pulled back inside, and toward a Scroll target.
    float springStrength = 13;
    bool ignoreTimeScale = true;

    engine::Event<> onDragStarted;
    engine::Event<> onDragFinished;
    // Every frame that momentum moved the content.
    engine::Event<> onMomentumMove;
    // Once the content comes to rest after a drag, a fling, a spring back or a Scroll.
    engine::Event<> onStoppedMoving;

    Panel* GetPanel() const;
    // The content's box, in the panel's own units.
    WidgetBounds ContentBounds() const;
    // Whether the content is larger than the window along the axis, and may move along it.
    bool CanMoveHorizontally() const;
    bool CanMoveVertically() const;
    bool IsDragging() const { return dragging_; }
    // Momentum or a spring is moving the content.
    bool IsMoving() const;
    engine::Vector2 Velocity() const { return velocity_; }

    // Moves the content by `relative` (the window stays).
    void MoveRelative(engine::Vector2 relative);
    // Scrolls smoothly by `delta` units along the main axis (vertical unless the view only
    // moves horizontally); a positive delta goes toward the start. Kept inside the content
    // with `restrictWithinPanel`; calls made while one is under way add up.
    void Scroll(float delta);
    // Back to the start at once, on the axes the view moves along.
    void ResetPosition();
    // 0 puts the content's start at the window's start, 1 its end (right, bottom) at the
    // window's end; each on the axes the view moves along.
    void SetDragAmount(float x, float y);
    engine::Vector2 DragAmount() const;
    // Brings content that is past its edges back inside: at once, or by a spring. Returns
    // whether it had to move.
    bool RestrictWithinBounds(bool instant);
    // Ends momentum and any spring.
    void StopMoving();

    ScrollBar* HorizontalScrollBar() const { return horizontalBar_.Get(); }
    void SetHorizontalScrollBar(ScrollBar* bar);
    ScrollBar* VerticalScrollBar() const { return verticalBar_.Get(); }
    void SetVerticalScrollBar(ScrollBar* bar);
    // Brings the bars in line with the content; also done at every layout stage.
    void UpdateScrollBars();

    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

    void Update() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool AllowsHorizontal() const { return movement != Movement::Vertical; }
    bool AllowsVertical() const { return movement != Movement::Horizontal; }
    // The move (panel units) that brings the content, shifted by `shift`, back inside.
    engine::Vector2 ConstrainOffset(engine::Vector2 shift = {}) const;
    void MoveToDragAmount(std::optional<float> x, std::optional<float> y);
    void OnBarChanged(bool horizontal, float value);
    void BeginSpring(engine::Vector3 target);
    void FoldDragIntoVelocity(double seconds);
    double FrameSeconds() const;
    engine::Vector2 ToParentUnits(engine::Vector2 local) const;
    engine::Vector2 ToPanelUnits(engine::Vector2 parent) const;

    bool dragging_ = false;
    bool momentum_ = false;
    bool syncingBars_ = false;
    engine::Vector2 velocity_;     // parent units per second
    engine::Vector2 pendingDrag_;  // dragged since the last frame
    engine::Ref<ScrollBar> horizontalBar_;
    engine::Ref<ScrollBar> verticalBar_;
    engine::ScopedConnection horizontalBarChange_;
    engine::ScopedConnection verticalBarChange_;
    engine::ScopedConnection layoutStage_;
};

}  // namespace toolkit
