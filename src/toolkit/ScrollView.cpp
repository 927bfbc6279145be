/*
 * Slides a panel's content under a still window by moving the object and its clip offset in
 * opposite directions. Drags, bar changes, SetDragAmount and momentum steps end in MoveRelative,
 * while Scroll and edge pull-back hand a target to a SpringPanel. Limits are worked out in panel
 * units and scaled to parent units before anything moves. A gesture runs from OnDragStart through
 * OnDrag and OnDragEnd, with Update measuring its speed and then playing out the momentum.
 * syncingBars_ keeps the bars and the content from driving each other in a loop.
 */
#include "toolkit/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/SpringPanel.h"

namespace toolkit {
namespace {

// Differences below this are rounding, not content out of place.
constexpr float kSlack = 0.01f;
// How quickly the measured drag speed follows the finger (per second).
constexpr float kVelocityFollow = 30;

struct Window {
    float xMin, yMin, xMax, yMax;
    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
};

Window WindowOf(const Panel& panel) {
    const ClipRegion r = panel.FinalClipRegion();
    return {r.centerX - r.width / 2, r.centerY - r.height / 2, r.centerX + r.width / 2,
            r.centerY + r.height / 2};
}

float Length(engine::Vector2 v) {
    return std::hypot(v.x, v.y);
}

// Zeroes leftovers of rounding, so that RestrictWithinBounds, which compares with exactly 0,
// doesn't start a spring for a shift nobody can see.
float Settle(float offset) {
    return std::abs(offset) < kSlack ? 0.0f : offset;
}

}  // namespace

Panel* ScrollView::GetPanel() const {
    return GetComponent<Panel>();
}

WidgetBounds ScrollView::ContentBounds() const {
    return WidgetBounds::Of(Owner(), GetTransform());
}

bool ScrollView::CanMoveHorizontally() const {
    const Panel* panel = GetPanel();
    return panel && AllowsHorizontal() &&
           ContentBounds().Width() > WindowOf(*panel).Width() + kSlack;
}

bool ScrollView::CanMoveVertically() const {
    const Panel* panel = GetPanel();
    return panel && AllowsVertical() &&
           ContentBounds().Height() > WindowOf(*panel).Height() + kSlack;
}

bool ScrollView::IsMoving() const {
    const SpringPanel* spring = GetComponent<SpringPanel>();
    return momentum_ || (spring && spring->IsMoving());
}

engine::Vector2 ScrollView::ToParentUnits(engine::Vector2 local) const {
    const engine::Vector3 scale = GetTransform().LocalScale();
    return {local.x * scale.x, local.y * scale.y};
}

engine::Vector2 ScrollView::ToPanelUnits(engine::Vector2 parent) const {
    const engine::Vector3 scale = GetTransform().LocalScale();
    // An axis scaled to 0 has no panel-unit equivalent, so it yields 0 instead of a division by
    // zero.
    return {scale.x != 0 ? parent.x / scale.x : 0, scale.y != 0 ? parent.y / scale.y : 0};
}

void ScrollView::MoveRelative(engine::Vector2 relative) {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.LocalPosition();
    transform.SetLocalPosition({position.x + relative.x, position.y + relative.y, position.z});
    if (Panel* panel = GetPanel()) {
        // The clip offset is in the panel's own units: at scale 2, a move of 10 shifts the object
        // by 10 and the offset by -5, which leaves the window in place.
        panel->SetClipOffset(panel->ClipOffset() - ToPanelUnits(relative));
    }
    UpdateScrollBars();
}

// Checks each axis by itself. Content that fits goes to the start, left or top; larger content
// moves only if an edge has come inside the window. With a window from 0 to 100 and content from
// -150 to 50, the right edge falls short and x is 50. Y points up, so the vertical start is yMax.
// Without a panel or content the answer is no move.
engine::Vector2 ScrollView::ConstrainOffset(engine::Vector2 shift) const {
    const Panel* panel = GetPanel();
    const WidgetBounds content = ContentBounds().Moved(shift);
    if (!panel || content.IsEmpty()) {
        return {};
    }
    const Window window = WindowOf(*panel);
    engine::Vector2 offset;
    if (AllowsHorizontal()) {
        if (content.Width() <= window.Width()) {
            offset.x = window.xMin - content.XMin();
        } else if (content.XMin() > window.xMin) {
            offset.x = window.xMin - content.XMin();
        } else if (content.XMax() < window.xMax) {
            offset.x = window.xMax - content.XMax();
        }
    }
    if (AllowsVertical()) {
        if (content.Height() <= window.Height()) {
            offset.y = window.yMax - content.YMax();
        } else if (content.YMax() < window.yMax) {
            offset.y = window.yMax - content.YMax();
        } else if (content.YMin() > window.yMin) {
            offset.y = window.yMin - content.YMin();
        }
    }
    return {Settle(offset.x), Settle(offset.y)};
}

// True tells OnDragEnd and Update that a spring has taken over and will raise onStoppedMoving when
// it finishes, so they don't raise it themselves. The instant path raises no event.
bool ScrollView::RestrictWithinBounds(bool instant) {
    const engine::Vector2 offset = ToParentUnits(ConstrainOffset());
    if (offset.x == 0 && offset.y == 0) {
        return false;
    }
    if (instant) {
        MoveRelative(offset);
    } else {
        BeginSpring(GetTransform().LocalPosition() + engine::Vector3(offset.x, offset.y, 0));
    }
    return true;
}

void ScrollView::BeginSpring(engine::Vector3 target) {
    SpringPanel& spring = SpringPanel::Begin(Owner(), target, springStrength);
    spring.ignoreTimeScale = ignoreTimeScale;
    // The callback is held by the spring, so it keeps a Ref and tests it rather than trusting a
    // bare `this` that may be gone by the time the spring finishes.
    spring.onFinished = [view = engine::Ref<ScrollView>(this)] {
        if (view) {
            view->onStoppedMoving.Raise();
        }
    };
}

void ScrollView::StopMoving() {
    momentum_ = false;
    velocity_ = {};
    if (SpringPanel* spring = GetComponent<SpringPanel>()) {
        spring->Stop();
    }
}

void ScrollView::Scroll(float delta) {
    if (!GetPanel() || delta == 0 || !std::isfinite(delta)) {
        return;
    }
    const SpringPanel* spring = GetComponent<SpringPanel>();
    // Starting from the running spring's target is what makes quick calls add up: with a target of
    // y -100 under way, Scroll(50) aims for -150 wherever the content is now.
    const engine::Vector3 from =
        spring && spring->IsMoving() ? spring->target : GetTransform().LocalPosition();
    const bool vertical = movement != Movement::Horizontal;
    // Toward the start: the content goes down (to show what is above) or right.
    const engine::Vector2 step = vertical ? engine::Vector2{0, -delta} : engine::Vector2{delta, 0};
    engine::Vector3 target = from + engine::Vector3(step.x, step.y, 0);
    if (restrictWithinPanel) {
        const engine::Vector3 here = GetTransform().LocalPosition();
        // ContentBounds measures the content where it is now, so the limit is tested with the
        // shift from here to the target. Clamping the target beforehand means the spring doesn't
        // run past the edge and need a second one back.
        const engine::Vector2 shift = ToPanelUnits({target.x - here.x, target.y - here.y});
        const engine::Vector2 back = ToParentUnits(ConstrainOffset(shift));
        target = target + engine::Vector3(back.x, back.y, 0);
    }
    momentum_ = false;
    velocity_ = {};
    BeginSpring(target);
}

engine::Vector2 ScrollView::DragAmount() const {
    const Panel* panel = GetPanel();
    const WidgetBounds content = ContentBounds();
    if (!panel || content.IsEmpty()) {
        return {};
    }
    const Window window = WindowOf(*panel);
    engine::Vector2 amount;
    // Content that fits reports 0, which also avoids dividing by zero. Content pulled past an edge
    // is clamped to 0 or 1 below.
    if (content.Width() > window.Width()) {
        amount.x = (window.xMin - content.XMin()) / (content.Width() - window.Width());
    }
    if (content.Height() > window.Height()) {
        amount.y = (content.YMax() - window.yMax) / (content.Height() - window.Height());
    }
    return {engine::Clamp01(amount.x), engine::Clamp01(amount.y)};
}

void ScrollView::SetDragAmount(float x, float y) {
    StopMoving();
    MoveToDragAmount(x, y);
}

void ScrollView::ResetPosition() {
    SetDragAmount(0, 0);
}

// An axis given as nullopt stays where it is, which lets one bar move the content without
// disturbing the other axis.
void ScrollView::MoveToDragAmount(std::optional<float> x, std::optional<float> y) {
    Panel* panel = GetPanel();
    if (!panel) {
        return;
    }
    const WidgetBounds content = ContentBounds();
    const Window window = WindowOf(*panel);
    engine::Vector2 move;  // panel units
    if (x && AllowsHorizontal()) {
        if (content.IsEmpty()) {
            // MoveRelative subtracts this move from the clip offset, so moving by the offset
            // itself brings it to zero.
            move.x = panel->ClipOffset().x;  // nothing to align: back to where the window began
        } else {
            const float spare = std::max(0.0f, content.Width() - window.Width());
            // With a window from 0 to 100, content 300 wide and x = 0.25, spare is 200 and the
            // content's left edge goes to -50.
            move.x = window.xMin - engine::Clamp01(*x) * spare - content.XMin();
        }
    }
    if (y && AllowsVertical()) {
        if (content.IsEmpty()) {
            move.y = panel->ClipOffset().y;
        } else {
            const float spare = std::max(0.0f, content.Height() - window.Height());
            move.y = window.yMax + engine::Clamp01(*y) * spare - content.YMax();
        }
    }
    MoveRelative(ToParentUnits(move));
}

void ScrollView::SetHorizontalScrollBar(ScrollBar* bar) {
    horizontalBar_ = bar;
    horizontalBarChange_ = bar ? bar->onChange.Connect([this](float v) { OnBarChanged(true, v); })
                               : engine::ScopedConnection{};
    UpdateScrollBars();
}

void ScrollView::SetVerticalScrollBar(ScrollBar* bar) {
    verticalBar_ = bar;
    verticalBarChange_ = bar ? bar->onChange.Connect([this](float v) { OnBarChanged(false, v); })
                             : engine::ScopedConnection{};
    UpdateScrollBars();
}

void ScrollView::OnBarChanged(bool horizontal, float value) {
    if (syncingBars_) {
        return;  // our own update of the bar
    }
    // A spring or momentum still running would carry the content away from the value the bar has
    // just set.
    StopMoving();
    // The bar is already where the user put it; only the content follows.
    syncingBars_ = true;
    if (horizontal) {
        MoveToDragAmount(value, std::nullopt);
    } else {
        MoveToDragAmount(std::nullopt, value);
    }
    syncingBars_ = false;
}

void ScrollView::UpdateScrollBars() {
    const Panel* panel = GetPanel();
    if (syncingBars_ || !panel || (!horizontalBar_ && !verticalBar_)) {
        return;
    }
    // Changes that the bars report from here on are dropped by OnBarChanged; otherwise this
    // refresh would stop a fling at every step.
    syncingBars_ = true;
    const WidgetBounds content = ContentBounds();
    const Window window = WindowOf(*panel);
    const engine::Vector2 amount = DragAmount();
    const auto share = [](float view, float whole) { return whole > view ? view / whole : 1.0f; };
    if (ScrollBar* bar = horizontalBar_.Get()) {
        bar->SetBarSize(share(window.Width(), content.Width()));
        bar->SetValue(amount.x);
    }
    if (ScrollBar* bar = verticalBar_.Get()) {
        bar->SetBarSize(share(window.Height(), content.Height()));
        bar->SetValue(amount.y);
    }
    syncingBars_ = false;
}

double ScrollView::FrameSeconds() const {
    // Real time is capped so that a long stall doesn't turn into one huge momentum step.
    return ignoreTimeScale ? std::min(engine::Time::RealDeltaTime(), engine::Time::kMaxFrameDelta)
                           : engine::Time::DeltaTime();
}

// Smooths the speed by a share that depends on elapsed time, not on frame count. A drag of 10 in
// 1/60 s is 600 units per second; follow is about 0.39, so from rest the velocity becomes about
// 236. Frames without movement pull it toward 0, so a finger that pauses before release doesn't
// fling. With no time elapsed, pendingDrag_ is kept for the next call.
void ScrollView::FoldDragIntoVelocity(double seconds) {
    if (seconds <= 0) {
        return;
    }
    const engine::Vector2 frameVelocity = pendingDrag_ * static_cast<float>(1 / seconds);
    const float follow = 1 - static_cast<float>(std::exp(-kVelocityFollow * seconds));
    velocity_ = velocity_ + (frameVelocity - velocity_) * follow;
    pendingDrag_ = {};
}

void ScrollView::OnDragStart() {
    if (!GetPanel()) {
        engine::Log::Warning("ScrollView: no Panel on its object, nothing to scroll",
                             Owner().Name());
        return;
    }
    // Leaving dragging_ false makes OnDrag and OnDragEnd ignore the rest of this gesture.
    if (disableDragIfFits && !CanMoveHorizontally() && !CanMoveVertically()) {
        return;
    }
    StopMoving();
    pendingDrag_ = {};
    dragging_ = true;
    onDragStarted.Raise();
}

void ScrollView::OnDrag(engine::Vector2 delta) {
    if (!dragging_) {
        return;
    }
    engine::Vector2 move = delta;
    if (const engine::Transform* parent = GetTransform().Parent()) {
        // Subtracting two transformed points cancels the parent's position and leaves only the
        // movement in its units.
        const engine::Vector3 a = parent->InverseTransformPoint({0, 0, 0});
        const engine::Vector3 b = parent->InverseTransformPoint({delta.x, delta.y, 0});
        move = {b.x - a.x, b.y - a.y};
    }
    if (!AllowsHorizontal() || (disableDragIfFits && !CanMoveHorizontally())) {
        move.x = 0;
    }
    if (!AllowsVertical() || (disableDragIfFits && !CanMoveVertically())) {
        move.y = 0;
    }
    if (restrictWithinPanel) {
        // Past the edge, further out goes at half the pace: the content feels held back.
        const engine::Vector2 back = ConstrainOffset();
        // Opposite signs mean the move leads away from the way back: with back.x at -20, a move of
        // 10 becomes 5, while -10 keeps its full pace.
        if (back.x * move.x < 0) {
            move.x *= 0.5f;
        }
        if (back.y * move.y < 0) {
            move.y *= 0.5f;
        }
    }
    MoveRelative(move);
    pendingDrag_ = pendingDrag_ + move;
}

void ScrollView::OnDragEnd() {
    if (!dragging_) {
        return;
    }
    // Folding an empty drag would damp the velocity a second time if Update has already folded
    // this frame.
    if (pendingDrag_.x != 0 || pendingDrag_.y != 0) {
        FoldDragIntoVelocity(FrameSeconds());  // the last stretch, moved this frame
    }
    dragging_ = false;
    onDragFinished.Raise();
    // Pull-back comes before momentum, so content released past its edge springs home instead of
    // flying further out. Momentum needs a positive decay because Update divides by it.
    if (restrictWithinPanel && RestrictWithinBounds(false)) {
        velocity_ = {};
    } else if (momentumDecay > 0 && Length(velocity_) >= kRestingSpeed) {
        momentum_ = true;
    } else {
        velocity_ = {};
        onStoppedMoving.Raise();
    }
}

void ScrollView::Update() {
    const double seconds = FrameSeconds();
    if (dragging_) {
        FoldDragIntoVelocity(seconds);
        return;
    }
    if (!momentum_ || seconds <= 0) {
        return;
    }
    // The exact way covered in `seconds` by a speed that decays continuously.
    const float keep = static_cast<float>(std::exp(-momentumDecay * seconds));
    // At 1000 units per second and a decay of 5, 0.1 s covers about 79 units, and the whole fling
    // would cover 200.
    const engine::Vector2 step = velocity_ * ((1 - keep) / momentumDecay);
    velocity_ = velocity_ * keep;
    MoveRelative(step);
    onMomentumMove.Raise();
    if (restrictWithinPanel && RestrictWithinBounds(false)) {
        momentum_ = false;
        velocity_ = {};
    } else if (Length(velocity_) < kRestingSpeed) {
        momentum_ = false;
        velocity_ = {};
        onStoppedMoving.Raise();
    }
}

void ScrollView::OnActivated() {
    // Content can change size without the view moving, so the bars are refreshed at each layout
    // stage, before drawing.
    layoutStage_ = Root::OnLayout().Connect([this] { UpdateScrollBars(); });
}

// Drops a gesture or fling silently: neither onDragFinished nor onStoppedMoving is raised here.
void ScrollView::OnDeactivated() {
    layoutStage_.Disconnect();
    dragging_ = false;
    momentum_ = false;
    velocity_ = {};
    pendingDrag_ = {};
}

}  // namespace toolkit
