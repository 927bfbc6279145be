/*
 * Draws the tween's delay between 0 and `random`; a negative `random` gives delays below 0.
 */
#include "gui/UITweenerRandomStart.h"

#include <algorithm>
#include <random>

#include "toolkit/Tweener.h"
#include "util/collections/RandomUtils.h"

void UITweenerRandomStart::Awake() {
    toolkit::Tweener* tween = GetComponent<toolkit::Tweener>();
    if (!tween) {
        return;
    }
    const float low = std::min(0.0f, random);
    const float high = std::max(0.0f, random);
    // With `random` at 0 there is no range to draw from.
    if (high <= low) {
        tween->delay = 0;
        return;
    }
    std::uniform_real_distribution<float> draw(low, high);
    tween->delay = draw(RandomUtils::RandomEngine());
}
