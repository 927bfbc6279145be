/*
 * Shows a growing number through a TextAnimation on the same object. Awake must find that text
 * first: while the reference is empty, Add still sums but shows nothing, and IsExpired reports
 * true. Add and IsExpired share the text's destroyTimer, one restarting it and the other reading
 * it.
 */
#include "gui/AccumulatedNumber.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "gui/TextAnimation.h"
#include "toolkit/LocalizationTable.h"
#include "util/text/FormatUtils.h"

void AccumulatedNumber::Awake() {
    textAnimation = GetComponent<TextAnimation>();
    // A missing key reads as the key itself, so the format stays as it was.
    const std::string localized = toolkit::LocalizationTable::Get(format);
    if (!localized.empty()) {
        format = localized;
    }
}

std::string AccumulatedNumber::Text() const {
    try {
        return FormatUtils::Format(format, {number});
    } catch (const std::exception& failure) {
        engine::Log::Error(std::string("AccumulatedNumber: ") + failure.what());
        // A format that cannot be applied is logged and shown unfilled, so Add carries on.
        return format;
    }
}

void AccumulatedNumber::Add(float add) {
    number += add;
    TextAnimation* text = textAnimation.Get();
    if (!text) {
        return;
    }
    // Zero and negative totals have no usable logarithm and leave the size alone. Each doubling
    // adds 5: a total of 5 gives 20, 10 gives 25 and 40 gives 35.
    if (number > std::numeric_limits<float>::denorm_min()) {
        text->SetFontSize(std::log2(number / 5) * 5 + 20);
    }
    // Each addition keeps the total on screen one more second from now.
    text->destroyTimer = Timer(1);
    text->SetText(Text(), true);
}

bool AccumulatedNumber::IsExpired() const {
    const TextAnimation* text = textAnimation.Get();
    return !text || text->destroyTimer.IsEnded();
}

void AccumulatedNumber::UpdatePosition(engine::Vector3 position) {
    if (TextAnimation* text = textAnimation.Get()) {
        text->UpdateInitialPosition(position);
    }
}
