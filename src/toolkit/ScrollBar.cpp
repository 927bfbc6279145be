/*
 * Turns a value and a handle length into places along the track, and pointer places back into
 * values. The handle starts at Value() * (1 - barSize_), so presses and drags divide by that same
 * free travel, 1 - barSize_. A handle as long as its track has no travel and ignores both.
 */
#include "toolkit/ScrollBar.h"

#include <cmath>

#include "toolkit/Widget.h"

namespace toolkit {

void ScrollBar::SetBarSize(float size) {
    barSize_ = std::isfinite(size) ? engine::Clamp01(size) : 1.0f;
    UpdateVisuals();
}

ProgressBar::Track ScrollBar::GetTrack() const {
    const Track track = BackgroundTrack();
    return track.valid ? track : ForegroundTrack();
}

void ScrollBar::ApplyVisuals() {
    const float start = Value() * (1 - barSize_);
    if (Widget* handle = Foreground()) {
        PlaceAlong(*handle, start, start + barSize_);
    }
    PlaceThumbAt(start + barSize_ / 2);
}

void ScrollBar::OnPress(bool pressed) {
    const UiCamera* camera = UiCamera::Current();
    if (!pressed || !camera || barSize_ >= 1) {
        return;
    }
    const engine::Vector2 pointer = camera->PointerWorldPosition();
    const float at = FractionAt({pointer.x, pointer.y, 0});
    const float start = Value() * (1 - barSize_);
    if (at < start || at > start + barSize_) {
        // Solves the handle's start for the value that centres it on the pointer: size 0.2 pressed
        // at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75.
        SetValue((at - barSize_ / 2) / (1 - barSize_));
    }
}

void ScrollBar::OnDrag(engine::Vector2 delta) {
    const Track track = GetTrack();
    if (!track.valid || barSize_ >= 1) {
        return;
    }
    const engine::Vector3 along = track.end - track.start;
    const float lengthSquared = along.x * along.x + along.y * along.y;
    if (lengthSquared <= 0) {
        return;
    }
    // The handle travels the track's length less its own.
    const float moved = (delta.x * along.x + delta.y * along.y) / lengthSquared;
    SetValue(Value() + moved / (1 - barSize_));
}

}  // namespace toolkit
