/*
 * Moves a label's horizontal and vertical spacing as two independent axes. Begin records both ends
 * and flags the axes that differ, then OnUpdate writes the flagged ones. The four start and end
 * methods copy spacing between the label and the fields, ignoring the flags.
 */
#include "gui/TweenLabelSpacing.h"

#include "engine/Log.h"
#include "toolkit/Label.h"

toolkit::Label* TweenLabelSpacing::CachedLabel() {
    // Unlike the warning, the search is repeated on each call while no label is held, so one added
    // later is still found.
    if (!label_) {
        label_ = GetComponent<toolkit::Label>();
    }
    if (!label_ && !warned_) {
        warned_ = true;
        engine::Log::Warning("TweenLabelSpacing needs a label to work with", Name());
    }
    return label_.Get();
}

TweenLabelSpacing& TweenLabelSpacing::Begin(toolkit::Label& label, float duration,
                                            engine::Vector2 newSpacing) {
    auto& tween = Tweener::Begin<TweenLabelSpacing>(label.Owner(), duration);
    // Handing the label over here spares the first update a search.
    tween.label_ = label;
    tween.fromX = label.SpacingX();
    tween.toX = newSpacing.x;
    if (tween.fromX != tween.toX) {
        tween.tweenX = true;
    }
    tween.fromY = label.SpacingY();
    tween.toY = newSpacing.y;
    if (tween.fromY != tween.toY) {
        tween.tweenY = true;
    }
    if (duration <= 0) {
        tween.Sample(1, true);
    }
    return tween;
}

void TweenLabelSpacing::OnUpdate(float factor, bool /*isFinished*/) {
    toolkit::Label* label = CachedLabel();
    if (!label) {
        return;
    }
    if (tweenX) {
        // The label takes both spacings in one call, so the other axis is passed back as it
        // stands. From 0 to 20, a factor of 0.5 gives 10 and an overshooting 1.1 gives 22.
        label->SetSpacing(toX * factor + (1 - factor) * fromX, label->SpacingY());
    }
    if (tweenY) {
        label->SetSpacing(label->SpacingX(), toY * factor + (1 - factor) * fromY);
    }
}

void TweenLabelSpacing::SetStartToCurrentValue() {
    if (const toolkit::Label* label = CachedLabel()) {
        fromX = label->SpacingX();
        fromY = label->SpacingY();
    }
}

void TweenLabelSpacing::SetEndToCurrentValue() {
    if (const toolkit::Label* label = CachedLabel()) {
        toX = label->SpacingX();
        toY = label->SpacingY();
    }
}

void TweenLabelSpacing::SetCurrentValueToStart() {
    if (toolkit::Label* label = CachedLabel()) {
        label->SetSpacing(fromX, fromY);
    }
}

void TweenLabelSpacing::SetCurrentValueToEnd() {
    if (toolkit::Label* label = CachedLabel()) {
        label->SetSpacing(toX, toY);
    }
}
