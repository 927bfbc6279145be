/*
 * Transfers the look of one label, widget or object to another, either directly through the static
 * overloads or through a component that applies a stored sample to its own label. Creation and a
 * new sample both lead to ApplyStyle, which uses the sample up, so calling it again copies
 * nothing. The label has to be found before that, because without one the component destroys
 * itself.
 */
#include "gui/LabelFontStyle.h"

#include "engine/core/SceneObject.h"
#include "gui/LabelDeformation.h"

void LabelFontStyle::Awake() {
    label = Owner().GetComponent<toolkit::Label>();
    ApplyStyle();
}

void LabelFontStyle::ApplyStyle() {
    // The count includes this component, so 2 means that another one is present.
    if (Owner().GetComponents<LabelFontStyle>().size() >= 2 || !label) {
        engine::Destroy(*this);
        return;
    }
    // With no sample yet this copies nothing, and the component stays, ready for SetSample.
    CopyStyle(label.Get(), sample.Get());
    sample.Reset();
}

void LabelFontStyle::SetSample(engine::Ref<toolkit::Label> buttonDesign) {
    sample = std::move(buttonDesign);
    ApplyStyle();
}

void LabelFontStyle::CopyStyle(toolkit::Label* label, const toolkit::Label* sample) {
    if (!label || !sample) {
        return;
    }
    label->SetColor(sample->GetColor());
    label->SetSpacing(sample->SpacingX(), sample->SpacingY());
    label->SetGradient(sample->Gradient(), sample->GradientTop(), sample->GradientBottom());
    LabelDeformation::SetStyle(*label, LabelDeformation::Style(*sample));
    LabelDeformation::SetValue(*label, LabelDeformation::Value(*sample));
    label->SetFont(sample->GetFont());
    label->SetEffect(sample->Effect());
    // Tests the effect just copied. With None, the label keeps its former effect distance and
    // colour.
    if (label->Effect() != toolkit::LabelEffect::None) {
        label->SetEffectDistance(sample->EffectDistance());
        label->SetEffectColor(sample->EffectColor());
    }
}

void LabelFontStyle::CopyStyle(toolkit::Widget* label, const toolkit::Widget* sample) {
    if (!label || !sample) {
        return;
    }
    label->SetColor(sample->GetColor());
    label->SetSize(sample->Width(), sample->Height());
    label->SetDepth(sample->Depth());
    label->SetPivot(sample->GetPivot());
}

void LabelFontStyle::CopyStyle(engine::SceneObject* label, const engine::SceneObject* sample) {
    if (!label || !sample) {
        return;
    }
    // An object may lack either component: that overload then returns at once, and position and
    // scale are still copied.
    CopyStyle(label->GetComponent<toolkit::Widget>(), sample->GetComponent<toolkit::Widget>());
    CopyStyle(label->GetComponent<toolkit::Label>(), sample->GetComponent<toolkit::Label>());
    label->GetTransform().SetLocalPosition(sample->GetTransform().LocalPosition());
    label->GetTransform().SetLocalScale(sample->GetTransform().LocalScale());
}
