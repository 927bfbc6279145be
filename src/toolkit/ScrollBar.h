// ScrollBar: a handle that slides along a track, its length the share of the content that is
// in view (`BarSize`, 0..1) and its place the value (0 at the track's start, 1 at its end).
//
// The foreground is the handle; the track is the background's rectangle (or, without one,
// the handle's rectangle as given). Dragging anywhere on the bar moves the value by the way
// the pointer went along the track; a press on the track outside the handle first brings the
// handle's centre to the pointer. A vertical bar beside a list runs TopToBottom, so that 0 is
// the top of the list. A scroll view that the bar is given to keeps both in step.
#pragma once

#include "toolkit/ProgressBar.h"
#include "toolkit/UiCamera.h"

namespace toolkit {

class ScrollBar : public ProgressBar, public DragTarget {
public:
    float BarSize() const { return barSize_; }
    void SetBarSize(float size);

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

protected:
    Track GetTrack() const override;
    void ApplyVisuals() override;

private:
    float barSize_ = 1;
};

}  // namespace toolkit
