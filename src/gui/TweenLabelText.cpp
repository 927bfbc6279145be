/*
 * Counts an integer from one value to another and prints it in a label. OnUpdate computes the
 * number, Show stores it in `currentValue` and turns it into digits or minutes and seconds, and
 * SetText puts that through `format` before it reaches the label. Begin starts from the stored
 * count, so the label's text is never parsed.
 */
#include "gui/TweenLabelText.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/Log.h"
#include "toolkit/Label.h"
#include "toolkit/TextFormat.h"

namespace {

// "m:ss": whole minutes, then the seconds with at least two digits.
std::string MinutesAndSeconds(int total) {
    // For 125 this gives 2 minutes and 5 seconds, and the 5 is padded to 05 below.
    const int minutes = total / 60;
    const int secs = total % 60;
    // The remainder of a negative total is negative or zero, so the sign is taken off before
    // padding and put back in front of the padded digits.
    std::string digits = std::to_string(std::abs(secs));
    if (digits.size() < 2) {
        digits.insert(0, 1, '0');
    }
    return std::to_string(minutes) + ":" + (secs < 0 ? "-" : "") + digits;
}

}  // namespace

toolkit::Label* TweenLabelText::CachedLabel() {
    if (!label_) {
        label_ = GetComponent<toolkit::Label>();
    }
    if (!label_ && !warned_) {
        warned_ = true;
        engine::Log::Warning("TweenLabelText needs a label to work with", Name());
    }
    return label_.Get();
}

std::string TweenLabelText::Text() {
    const toolkit::Label* label = CachedLabel();
    return label ? label->Text() : std::string();
}

void TweenLabelText::SetText(const std::string& value) {
    toolkit::Label* label = CachedLabel();
    if (!label) {
        return;
    }
    if (format.empty()) {
        label->SetText(value);
        return;
    }
    const std::array<std::string, 1> args{value};
    // An empty result means the format could not be applied.
    if (std::optional<std::string> text = toolkit::FormatText(format, args)) {
        label->SetText(*text);
    } else {
        // A broken format from the scene: the number alone is still worth showing.
        engine::Log::Warning("TweenLabelText cannot use the format " + format, Name());
        label->SetText(value);
    }
}

TweenLabelText& TweenLabelText::Begin(engine::SceneObject& object, float duration, int finalValue) {
    auto& tween = Tweener::Begin<TweenLabelText>(object, duration);
    tween.from = tween.currentValue;
    tween.to = finalValue;
    tween.method = toolkit::Easing::EaseOut;
    if (duration <= 0) {
        tween.Sample(1, true);
    }
    return tween;
}

void TweenLabelText::OnUpdate(float factor, bool /*isFinished*/) {
    const float f = engine::Clamp01(factor);
    // In double, so that counts beyond float's exact integers land where they should.
    const double value = static_cast<double>(from) * (1 - f) + static_cast<double>(to) * f;
    // Truncation drops the fraction towards zero: counting from 0 to 10, a factor of 0.99 still
    // shows 9, and 10 appears only at factor 1.
    Show(static_cast<int>(std::trunc(value)));
}

void TweenLabelText::Show(int value) {
    // Stored before the label is touched, so the count advances even on an object without one.
    currentValue = value;
    SetText(seconds ? MinutesAndSeconds(value) : std::to_string(value));
}
