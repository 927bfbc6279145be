// ProgressBar: a value from 0 to 1 shown along a track: a foreground that fills the track up to
// the value, and a thumb that sits at the value.
//
// The track is the foreground's rectangle as it was when SetForeground gave it (its full
// extent); without a foreground, the background's rectangle. The foreground's width (or
// height, for the vertical directions) then follows the value while its start edge stays
// put, whatever its pivot; call SetForeground again after resizing it. The thumb only moves
// along the track's axis, so its place across the track is the scene's choice. Both are
// placed when the value changes and again at every layout stage, so a track that moves or
// grows takes them along.
//
// SetValue clamps to 0..1, snaps to `numberOfSteps` evenly spaced values when there are two
// or more, and raises `onChange` when the result differs from the old value, whoever set it.
// Code that mirrors something else into the bar every frame (a track's play position, say)
// and must not look like a user's change uses SetValueWithoutNotify.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Widget.h"

namespace toolkit {

class ProgressBar : public engine::Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    engine::Event<float> onChange;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    int NumberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    bool IsHorizontal() const;

    Widget* Foreground() const { return foreground_.Get(); }
    void SetForeground(Widget* foreground);
    Widget* Background() const { return background_.Get(); }
    void SetBackground(Widget* background);
    engine::SceneObject* Thumb() const { return thumb_.Get(); }
    void SetThumb(engine::SceneObject* thumb);

    // Where along the track a world point falls, from 0 at the start to 1 at the end.
    float FractionAt(engine::Vector3 world) const;
    // Places the foreground and the thumb for the current value.
    void UpdateVisuals();

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    // The track's centre line in world space, from the value 0 end to the value 1 end.
    struct Track {
        engine::Vector3 start;
        engine::Vector3 end;
        bool valid = false;
    };
    virtual Track GetTrack() const;
    virtual void ApplyVisuals();
    // The track of the foreground's full rectangle, or of the background; invalid without.
    Track ForegroundTrack() const;
    Track BackgroundTrack() const;
    // Sizes and moves `widget` along the track's axis to span the fractions `from` to `to`.
    void PlaceAlong(Widget& widget, float from, float to) const;
    void PlaceThumbAt(float fraction) const;

private:
    float Snapped(float value) const;
    Track TrackOfCorners(const engine::Vector3 (&corners)[4]) const;

    float value_ = 0;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    engine::Ref<Widget> foreground_;
    engine::Ref<Widget> background_;
    engine::Ref<engine::SceneObject> thumb_;
    // The foreground's full rectangle in its parent's space: bottom-left, top-left, top-right,
    // bottom-right.
    engine::Vector3 foregroundFull_[4];
    engine::ScopedConnection layoutStage_;
};

}  // namespace toolkit
