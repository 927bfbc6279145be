// LabelFontStyle: gives the label beside it the look of a sample label (colours, spacing,
// gradient, deformation, font, effect), once, when it is created or handed a new sample. The
// label keeps what it copied; later changes to the sample do not follow.
//
// The CopyStyle operations work on their own too, to make one label, widget or object look
// like another.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/Label.h"

namespace engine {
class SceneObject;
}

class LabelFontStyle : public engine::Component {
public:
    explicit LabelFontStyle(engine::Ref<toolkit::Label> sampleLabel = {})
        : sample(std::move(sampleLabel)) {}

    // The label whose look is copied; cleared after each copy.
    engine::Ref<toolkit::Label> sample;
    // The label on the same object, found when the component is created.
    engine::Ref<toolkit::Label> label;

    void Awake() override;

    // Copies the sample's look onto the label. A second LabelFontStyle on the object, or one
    // without a label, removes itself instead.
    void ApplyStyle();
    void SetSample(engine::Ref<toolkit::Label> buttonDesign);

    // Colour, spacing, gradient, deformation, font and effect; the effect's distance and
    // colour only when the sample has an effect. Nothing when either is missing.
    static void CopyStyle(toolkit::Label* label, const toolkit::Label* sample);
    // Colour, size, depth and pivot.
    static void CopyStyle(toolkit::Widget* label, const toolkit::Widget* sample);
    // The widget's and the label's look, then the sample object's local position and scale.
    static void CopyStyle(engine::SceneObject* label, const engine::SceneObject* sample);
};
