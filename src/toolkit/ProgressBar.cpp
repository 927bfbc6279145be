/*
 * Turns a value into positions: UpdateVisuals asks GetTrack for the world line from 0 to 1, then
 * stretches the foreground and moves the thumb along it. FractionAt goes the other way, from a
 * world point to a fraction. Local positions are relative to the parent, so world points are
 * converted to parent space before use. While the bar is active, the layout event repeats the
 * placing without raising onChange.
 */
#include "toolkit/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

namespace toolkit {
namespace {

engine::Vector3 Midpoint(engine::Vector3 a, engine::Vector3 b) {
    return (a + b) * 0.5f;
}

engine::Vector3 LerpPoint(engine::Vector3 a, engine::Vector3 b, float t) {
    return a + (b - a) * t;
}

engine::Vector3 ToParentSpace(const engine::Transform& transform, engine::Vector3 world) {
    const engine::Transform* parent = transform.Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

engine::Vector3 FromParentSpace(const engine::Transform& transform, engine::Vector3 local) {
    const engine::Transform* parent = transform.Parent();
    return parent ? parent->TransformPoint(local) : local;
}

}  // namespace

void ProgressBar::SetValue(float value) {
    // Compared after snapping, so with 5 steps at 0.5 an input of 0.6 (0.6 * 4 = 2.4, rounded to
    // 2, over 4) is 0.5 again and raises nothing.
    const float next = Snapped(value);
    if (next == value_) {
        return;
    }
    // Stored and shown before the event, so a listener reads the new value and finds the bar
    // already placed.
    value_ = next;
    UpdateVisuals();
    onChange.Raise(value_);
}

void ProgressBar::SetValueWithoutNotify(float value) {
    value_ = Snapped(value);
    UpdateVisuals();
}

void ProgressBar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    // Snaps the present value to the new steps, which can itself raise onChange; a value already
    // on a step raises nothing.
    SetValue(value_);
}

void ProgressBar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

bool ProgressBar::IsHorizontal() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
}

void ProgressBar::SetForeground(Widget* foreground) {
    foreground_ = foreground;
    if (foreground) {
        // Taken before UpdateVisuals resizes the widget. Corners in parent space do not depend on
        // the foreground's later width and position, yet still follow the parent when it moves.
        const engine::Matrix4 local = foreground->GetTransform().LocalMatrix();
        const auto corners = foreground->LocalCorners();
        for (int i = 0; i < 4; ++i) {
            foregroundFull_[i] = local.MultiplyPoint({corners[i].x, corners[i].y, 0});
        }
    }
    UpdateVisuals();
}

void ProgressBar::SetBackground(Widget* background) {
    background_ = background;
    UpdateVisuals();
}

void ProgressBar::SetThumb(engine::SceneObject* thumb) {
    thumb_ = thumb;
    UpdateVisuals();
}

float ProgressBar::Snapped(float value) const {
    // NaN and both infinities become 0. A step count of 0 or 1 leaves the value continuous, which
    // also keeps the divisor below from being 0.
    value = std::isfinite(value) ? engine::Clamp01(value) : 0.0f;
    if (numberOfSteps_ > 1) {
        const float intervals = static_cast<float>(numberOfSteps_ - 1);
        value = std::round(value * intervals) / intervals;
    }
    return value;
}

ProgressBar::Track ProgressBar::TrackOfCorners(const engine::Vector3 (&c)[4]) const {
    // Corners: bottom-left, top-left, top-right, bottom-right.
    const engine::Vector3 left = Midpoint(c[0], c[1]);
    const engine::Vector3 right = Midpoint(c[2], c[3]);
    const engine::Vector3 bottom = Midpoint(c[0], c[3]);
    const engine::Vector3 top = Midpoint(c[1], c[2]);
    switch (direction_) {
        case Direction::LeftToRight:
            return {left, right, true};
        case Direction::RightToLeft:
            return {right, left, true};
        case Direction::BottomToTop:
            return {bottom, top, true};
        case Direction::TopToBottom:
            return {top, bottom, true};
    }
    return {};
}

ProgressBar::Track ProgressBar::ForegroundTrack() const {
    const Widget* foreground = foreground_.Get();
    if (!foreground) {
        return {};
    }
    engine::Vector3 world[4];
    for (int i = 0; i < 4; ++i) {
        world[i] = FromParentSpace(foreground->GetTransform(), foregroundFull_[i]);
    }
    return TrackOfCorners(world);
}

ProgressBar::Track ProgressBar::BackgroundTrack() const {
    const Widget* background = background_.Get();
    if (!background) {
        return {};
    }
    const auto corners = background->WorldCorners();
    const engine::Vector3 world[4] = {corners[0], corners[1], corners[2], corners[3]};
    return TrackOfCorners(world);
}

ProgressBar::Track ProgressBar::GetTrack() const {
    const Track track = ForegroundTrack();
    return track.valid ? track : BackgroundTrack();
}

// Projects the point onto the track in x and y, so distance across it does not count: on a track
// from (0, 0) to (200, 0), the point (50, 30) gives 50 * 200 / 40000 = 0.25. Without a track, or
// with one of no length, the present value is the answer.
float ProgressBar::FractionAt(engine::Vector3 world) const {
    const Track track = GetTrack();
    if (!track.valid) {
        return value_;
    }
    const engine::Vector3 along = track.end - track.start;
    const float lengthSquared = along.x * along.x + along.y * along.y;
    if (lengthSquared <= 0) {
        return value_;
    }
    const engine::Vector3 offset = world - track.start;
    return engine::Clamp01((offset.x * along.x + offset.y * along.y) / lengthSquared);
}

// Works in parent space, where a widget covers its width times its scale. Right to left from 100
// to 0 at value 0.25, a is 100 and b is 75, so low is 75 and the span 25. With scale 0.5 the width
// becomes 50, and with pivot 0.5 the position is 75 + 0.5 * 50 * 0.5 = 87.5.
void ProgressBar::PlaceAlong(Widget& widget, float from, float to) const {
    const Track track = GetTrack();
    if (!track.valid) {
        return;
    }
    engine::Transform& transform = widget.GetTransform();
    const engine::Vector3 a = ToParentSpace(transform, LerpPoint(track.start, track.end, from));
    const engine::Vector3 b = ToParentSpace(transform, LerpPoint(track.start, track.end, to));
    engine::Vector3 position = transform.LocalPosition();
    const engine::Vector3 scale = transform.LocalScale();
    const engine::Vector2 pivot = widget.PivotFraction();
    if (IsHorizontal()) {
        const float s = std::abs(scale.x);
        // At zero scale no width could cover the span and the division below would fail, so the
        // widget stays as it is.
        if (s == 0) {
            return;
        }
        const float low = std::min(a.x, b.x);
        const float width = (std::max(a.x, b.x) - low) / s;
        widget.SetWidth(width);
        position.x = low + pivot.x * width * s;
    } else {
        const float s = std::abs(scale.y);
        if (s == 0) {
            return;
        }
        const float low = std::min(a.y, b.y);
        const float height = (std::max(a.y, b.y) - low) / s;
        widget.SetHeight(height);
        position.y = low + pivot.y * height * s;
    }
    transform.SetLocalPosition(position);
}

void ProgressBar::PlaceThumbAt(float fraction) const {
    engine::SceneObject* thumb = thumb_.Get();
    const Track track = GetTrack();
    if (!thumb || !track.valid) {
        return;
    }
    engine::Transform& transform = thumb->GetTransform();
    const engine::Vector3 target =
        ToParentSpace(transform, LerpPoint(track.start, track.end, fraction));
    engine::Vector3 position = transform.LocalPosition();
    if (IsHorizontal()) {
        position.x = target.x;
    } else {
        position.y = target.y;
    }
    transform.SetLocalPosition(position);
}

void ProgressBar::ApplyVisuals() {
    if (Widget* foreground = foreground_.Get()) {
        PlaceAlong(*foreground, 0, value_);
    }
    PlaceThumbAt(value_);
}

void ProgressBar::UpdateVisuals() {
    ApplyVisuals();
}

void ProgressBar::OnActivated() {
    layoutStage_ = Root::OnLayout().Connect([this] { UpdateVisuals(); });
    UpdateVisuals();
}

void ProgressBar::OnDeactivated() {
    layoutStage_.Disconnect();
}

}  // namespace toolkit
