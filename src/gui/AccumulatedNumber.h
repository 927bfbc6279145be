// AccumulatedNumber: turns the TextAnimation beside it into a running total. Each addition
// grows the number, enlarges the font logarithmically and keeps the text one more second.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TextAnimation;

class AccumulatedNumber : public engine::Component {
public:
    // A key of the localization table; its text replaces it when the component wakes.
    std::string format = "-{0:0.}";
    float number = 0;
    engine::Ref<TextAnimation> textAnimation;

    void Add(float add);
    bool IsExpired() const;
    void UpdatePosition(engine::Vector3 position);
    // `format` with {0} as `number` rounded to a whole number.
    std::string Text() const;

    void Awake() override;
};
