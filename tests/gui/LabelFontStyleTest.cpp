// A label taking the look of a sample label, once.
#include "gui/LabelFontStyle.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "gui/LabelDeformation.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"

using testing_support::HeadlessWorld;
using toolkit::Label;

namespace {

const engine::Color kGold = engine::Color::FromBytes(252, 197, 56);
const engine::Color kTeal = engine::Color::FromBytes(30, 171, 153);
const engine::Color kViolet = engine::Color::FromBytes(83, 73, 151);

// Sets up two labels: a sample whose look differs from a new label's, and a plain one to be
// styled. Both pointers refer to components owned by scene objects, so they are good only as long
// as world lives.
class LabelFontStyleTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
    Label* sample = nullptr;
    Label* styled = nullptr;
    std::shared_ptr<toolkit::Font> otherFont;

    void SetUp() override {
        ui.AddComponent<toolkit::Root>();
        // The sample: every part of the look away from a new label's.
        sample = &ui.CreateChild("Sample").AddComponent<Label>();
        sample->SetColor(kGold);
        // Unequal numbers, here and in the effect distance, make swapped axes show up in a test.
        sample->SetSpacing(3, 5);
        sample->SetGradient(true, kTeal, kViolet);
        LabelDeformation::Set(*sample, DeformationStyle::Radial, 40);
        // A new label draws with the default font without holding one of its own.
        otherFont = toolkit::Font::Default();
        ASSERT_NE(otherFont, nullptr);
        sample->SetFont(otherFont);
        sample->SetEffect(toolkit::LabelEffect::Outline);
        sample->SetEffectDistance({2, 4});
        sample->SetEffectColor(kViolet);
        styled = &ui.CreateChild("Title").AddComponent<Label>();
        // The styled label must start without a font of its own, or finding otherFont on it later
        // would not prove a copy.
        ASSERT_EQ(styled->GetFont(), nullptr);
    }
};

}  // namespace

TEST_F(LabelFontStyleTest, CopiesTheSamplesLookOnceAndForgetsTheSample) {
    // The sample goes in with the component's creation and the look is checked without a frame in
    // between, so the copy has to be done by the time AddComponent returns.
    auto& style = styled->Owner().AddComponent<LabelFontStyle>(engine::Ref<Label>(sample));
    EXPECT_EQ(style.label.Get(), styled);
    EXPECT_FALSE(style.sample) << "the sample is forgotten after the copy";

    EXPECT_EQ(styled->GetColor(), kGold);
    EXPECT_EQ(styled->SpacingX(), 3);
    EXPECT_EQ(styled->SpacingY(), 5);
    EXPECT_TRUE(styled->Gradient());
    EXPECT_EQ(styled->GradientTop(), kTeal);
    EXPECT_EQ(styled->GradientBottom(), kViolet);
    EXPECT_EQ(LabelDeformation::Style(*styled), DeformationStyle::Radial);
    EXPECT_EQ(LabelDeformation::Value(*styled), 40);
    EXPECT_EQ(styled->GetFont(), otherFont);
    EXPECT_EQ(styled->Effect(), toolkit::LabelEffect::Outline);
    EXPECT_EQ(styled->EffectDistance().x, 2);
    EXPECT_EQ(styled->EffectDistance().y, 4);
    EXPECT_EQ(styled->EffectColor(), kViolet);

    sample->SetColor(kTeal);
    LabelDeformation::SetValue(*sample, 10);
    // Gives the component a frame in which it could copy again if it still held the sample.
    world.Step();
    EXPECT_EQ(styled->GetColor(), kGold) << "later changes to the sample do not follow";
    EXPECT_EQ(LabelDeformation::Value(*styled), 40);
}

TEST_F(LabelFontStyleTest, ASampleWithoutEffectLeavesTheEffectsDistanceAndColour) {
    styled->SetEffect(toolkit::LabelEffect::Shadow);
    styled->SetEffectDistance({1, 1});
    styled->SetEffectColor(kTeal);
    // The styled label already has a shadow with values unlike the sample's {2, 4} and violet. Of
    // the effect's settings only its kind may change now, so those values must survive.
    sample->SetEffect(toolkit::LabelEffect::None);
    auto& style = styled->Owner().AddComponent<LabelFontStyle>();
    // The other way in: a component made without a sample stays idle until SetSample, which copies
    // at once.
    style.SetSample(sample);
    EXPECT_EQ(styled->Effect(), toolkit::LabelEffect::None);
    EXPECT_EQ(styled->EffectDistance().x, 1);
    EXPECT_EQ(styled->EffectColor(), kTeal);
    EXPECT_EQ(styled->GetColor(), kGold) << "the rest is copied";
}

TEST_F(LabelFontStyleTest, ASecondStyleOrOneWithoutALabelRemovesItself) {
    auto& first = styled->Owner().AddComponent<LabelFontStyle>();
    styled->Owner().AddComponent<LabelFontStyle>(engine::Ref<Label>(sample));
    // The removal is looked for after a frame, not right after AddComponent.
    world.Step();
    EXPECT_EQ(styled->Owner().GetComponents<LabelFontStyle>(),
              std::vector<LabelFontStyle*>{&first});
    EXPECT_EQ(styled->GetColor(), engine::Color()) << "the second one copied nothing";

    auto& bare = ui.CreateChild("NoLabel");
    bare.AddComponent<LabelFontStyle>(engine::Ref<Label>(sample));
    world.Step();
    EXPECT_TRUE(bare.GetComponents<LabelFontStyle>().empty());

    // This component was made without a sample, so the label still had the default colour until
    // now.
    first.SetSample(sample);
    EXPECT_EQ(styled->GetColor(), kGold) << "the first one still works";
}

TEST_F(LabelFontStyleTest, CopyingBetweenObjectsTakesSizePlaceAndScaleToo) {
    sample->SetSize(420, 90);
    sample->SetDepth(7);
    sample->SetPivot(toolkit::Pivot::Left);
    sample->GetTransform().SetLocalPosition({-120, 300, 0});
    sample->GetTransform().SetLocalScale({1.5f, 1.5f, 1});

    // Target first, source second. This overload works on objects and needs no LabelFontStyle
    // component; besides the look it takes the transform's position and scale and the label's
    // size, depth and pivot.
    LabelFontStyle::CopyStyle(&styled->Owner(), &sample->Owner());
    EXPECT_EQ(styled->Width(), 420);
    EXPECT_EQ(styled->Height(), 90);
    EXPECT_EQ(styled->Depth(), 7);
    EXPECT_EQ(styled->GetPivot(), toolkit::Pivot::Left);
    EXPECT_EQ(styled->GetColor(), kGold);
    EXPECT_EQ(LabelDeformation::Style(*styled), DeformationStyle::Radial);
    EXPECT_EQ(styled->GetTransform().LocalPosition(), (engine::Vector3{-120, 300, 0}));
    EXPECT_EQ(styled->GetTransform().LocalScale(), (engine::Vector3{1.5f, 1.5f, 1}));

    // Missing sides are skipped.
    LabelFontStyle::CopyStyle(static_cast<Label*>(nullptr), sample);
    // No expectations follow: the check is that a null target for labels and a null source for
    // objects both return normally.
    LabelFontStyle::CopyStyle(&styled->Owner(), nullptr);
}
