// LabelSizeListener: sizes a button's background to its label and a padding, once, when the
// button first shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

class LabelSizeListener : public engine::Component {
public:
    engine::Ref<toolkit::Sprite> sprite;
    int paddingX = 40;
    int paddingY = 16;
    // The label on the same object unless set.
    engine::Ref<toolkit::Label> buttonLabel;

    void SetSize();
    static void SetButtonSize(toolkit::Sprite& buttonBack, const toolkit::Label& buttonLabel,
                              int paddingX, int paddingY);

    void Start() override;
};
