// Deformations on real labels: the style and value as label properties, the hook's
// coordinates, labels of size zero, and a bent label painted headless.
#include "gui/LabelDeformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backend/sdl/OffscreenScreen.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"

using testing_support::HeadlessWorld;
using toolkit::Label;

namespace {

constexpr float kPi = 3.1415927f;

// Gives a test its own headless world with one UI root object. A fresh fixture is built for each
// test, so labels and styles set in one do not reach another. Member order matters: ui is made
// from world, so world has to be declared first.
class LabelDeformationTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");

    void SetUp() override {
        ui.AddComponent<toolkit::Root>();
        ASSERT_NE(toolkit::Font::Default(), nullptr) << "the interface font is a build resource";
    }

    // Adds a child object with a label under the UI root. The scene keeps ownership of the
    // returned label, and a test may still change font size, overflow or style before it asks for
    // glyphs.
    Label& MakeLabel(const std::string& text, float width, float height) {
        Label& label = ui.CreateChild("Label").AddComponent<Label>();
        label.SetSize(width, height);
        label.SetOverflow(toolkit::Overflow::ClampContent);
        label.SetText(text);
        return label;
    }
};

// Averages the corners by adding a quarter of each, starting from a default vector that has to be
// zero. Corners (0,0), (0,2), (4,2) and (4,0) give (2,1).
engine::Vector2 Centre(const toolkit::GeometryQuad& quad) {
    engine::Vector2 sum;
    for (const engine::Vector2& p : quad.position) {
        sum.x += p.x / 4;
        sum.y += p.y / 4;
    }
    return sum;
}

}  // namespace

TEST_F(LabelDeformationTest, StyleAndValueLayTheLabelOutAgainOnlyWhenTheLookChanges) {
    Label& label = MakeLabel("Spēle", 300, 60);
    // Lays the label out before any count is read, so whatever the first layout adds is already in
    // the baseline.
    label.Glyphs();
    EXPECT_EQ(LabelDeformation::Style(label), DeformationStyle::None);
    EXPECT_EQ(LabelDeformation::Value(label), 0);
    const auto changes = [&] { return label.ChangeCount(); };

    auto before = changes();
    LabelDeformation::SetStyle(label, DeformationStyle::None);
    EXPECT_EQ(changes(), before) << "the same style does nothing";

    LabelDeformation::SetValue(label, 25);
    EXPECT_EQ(changes(), before) << "a value without a style is only kept";
    EXPECT_EQ(LabelDeformation::Value(label), 25);

    // The baseline is still the one read before the first SetStyle. As SetValue left the count
    // there, the rise checked next comes from this call alone.
    LabelDeformation::SetStyle(label, DeformationStyle::Rotate);
    EXPECT_GT(changes(), before);
    EXPECT_EQ(LabelDeformation::Value(label), 25) << "the kept value takes effect with the style";

    before = changes();
    LabelDeformation::SetValue(label, 25);
    LabelDeformation::SetStyle(label, DeformationStyle::Rotate);
    EXPECT_EQ(changes(), before) << "the same value and style do nothing";
    LabelDeformation::SetValue(label, 40);
    EXPECT_GT(changes(), before) << "a new value with a style set";

    EXPECT_TRUE(LabelDeformation::Set(label, "Wave", 12));
    EXPECT_EQ(LabelDeformation::Style(label), DeformationStyle::Wave);
    EXPECT_EQ(LabelDeformation::Value(label), 12);
    // A rejected name must reject the value with it: the 30 is dropped and the 12 of the last good
    // call stays.
    EXPECT_FALSE(LabelDeformation::Set(label, "wave", 30)) << "names are exact";
    EXPECT_EQ(LabelDeformation::Value(label), 12);
}

TEST_F(LabelDeformationTest, BendsInThePrintersCoordinatesAndEffectsFollowTheGlyphs) {
    // Centred on its pivot, the label's left edge is at -300; the bend is measured from it.
    Label& label = MakeLabel("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHH", 600, 60);
    label.SetFontSize(32);
    // A copy, because the same label is printed again below with the bend and both results are
    // needed side by side.
    const std::vector<toolkit::PrintedGlyph> plain = label.Glyphs();
    ASSERT_GT(plain.size(), 10u);

    LabelDeformation::Set(label, DeformationStyle::Sin, 10);
    label.SetEffect(toolkit::LabelEffect::Shadow);
    label.SetEffectDistance({2, 3});
    const std::vector<toolkit::PrintedGlyph> bent = label.Glyphs();
    // Equal counts hold although a shadow is now set: effect copies are added in Geometry(), not
    // in Glyphs().
    ASSERT_EQ(bent.size(), plain.size());
    for (std::size_t g = 0; g < plain.size(); ++g) {
        for (int v = 0; v < 4; ++v) {
            const engine::Vector2 p = plain[g].quad.position[v];
            // A half sine wave across the width: a corner at x = -300 stays, one at 0 rises by 10
            // and one at 150 by about 7.07. Corners move by their own x, so a glyph is skewed
            // along with the curve.
            const float rise = std::sin((p.x + 300) / 600 * kPi) * 10;
            EXPECT_NEAR(bent[g].quad.position[v].x, p.x, 1e-3f);
            EXPECT_NEAR(bent[g].quad.position[v].y, p.y + rise, 1e-3f) << "glyph " << g;
        }
    }
    // The shadow copies come first in the geometry, offset from the bent glyphs.
    const toolkit::WidgetGeometry& geometry = label.Geometry();
    ASSERT_EQ(geometry.quads.size(), 2 * bent.size());
    for (std::size_t g = 0; g < bent.size(); ++g) {
        EXPECT_NEAR(geometry.quads[g].position[1].x, bent[g].quad.position[1].x + 2, 1e-3f);
        EXPECT_NEAR(geometry.quads[g].position[1].y, bent[g].quad.position[1].y - 3, 1e-3f);
    }
}

// Width zero is the hard case for bends that work with a fraction of the width: a division by it
// would give infinity or NaN, which isfinite catches.
TEST_F(LabelDeformationTest, ALabelOfSizeZeroPrintsWithEveryStyle) {
    Label& label = MakeLabel("Ātrā domāšana", 0, 0);
    label.SetOverflow(toolkit::Overflow::ShrinkContent);
    for (const auto& [name, style] : EnumNames<DeformationStyle>::Entries()) {
        LabelDeformation::Set(label, style, 30);
        ASSERT_NO_THROW(label.Glyphs()) << name;
        for (const toolkit::PrintedGlyph& glyph : label.Glyphs()) {
            for (const engine::Vector2& p : glyph.quad.position) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
            }
        }
    }
    world.Step();
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Error), 0);
}

TEST_F(LabelDeformationTest, RandomRotateOfAMarkedUpLabelIsTheSameOnEveryLayout) {
    Label& label = MakeLabel("[ffcc00]Jautri[-] putni", 400, 60);
    LabelDeformation::Set(label, DeformationStyle::RandomRotate, 25);
    const std::vector<toolkit::PrintedGlyph> first = label.Glyphs();
    label.MarkChanged();
    const std::vector<toolkit::PrintedGlyph>& again = label.Glyphs();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t g = 0; g < first.size(); ++g) {
        // Compared exactly, since a repeatable random turn gives the same floats. The corner is
        // checked as well because a turn about the glyph's middle would leave the centre where it
        // was.
        EXPECT_EQ(Centre(again[g].quad).x, Centre(first[g].quad).x);
        EXPECT_EQ(again[g].quad.position[0].x, first[g].quad.position[0].x);
    }
}

namespace {

// The mean screen column and row of the painted ink (pixels unlike the background) in the
// columns x0..x1.
engine::Vector2 InkCentre(const sdl::OffscreenScreen& screen, int x0, int x1,
                          const engine::Color& background) {
    double columns = 0;
    double rows = 0;
    int ink = 0;
    // Rows 400 to 879 surround the label at the middle row 640 and leave room for a bend that
    // moves the ends by up to 75.
    for (int y = 400; y < 880; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!(screen.PixelAt(x, y) == background)) {
                columns += x;
                rows += y;
                ++ink;
            }
        }
    }
    EXPECT_GT(ink, 100) << "ink in columns " << x0 << " to " << x1;
    // Without ink the division is skipped and a default vector returned; the expectation above has
    // already marked the test as failed.
    return ink ? engine::Vector2{static_cast<float>(columns / ink), static_cast<float>(rows / ink)}
               : engine::Vector2{};
}

}  // namespace

TEST_F(LabelDeformationTest, APaintedSlopeLiftsTheRightEndAndDropsTheLeft) {
    const engine::Color background = engine::Color::FromBytes(83, 73, 151);
    auto screen = sdl::OffscreenScreen::Create(720, 1280);
    ASSERT_NE(screen, nullptr);
    screen->SetBackground(background);
    // A line of text across a 600-wide label in the middle of the screen (pixels 60 to 660).
    Label& label = MakeLabel("MMMMMMMMMMMMMMMMMMMM", 600, 60);
    label.SetFontSize(28);

    world.Step();
    screen->Paint();
    const engine::Vector2 plainLeft = InkCentre(*screen, 60, 260, background);
    const engine::Vector2 plainRight = InkCentre(*screen, 460, 660, background);
    EXPECT_NEAR(plainLeft.y, plainRight.y, 2) << "one straight line before the bend";

    // A slope of 150 over the width: ink at a fraction f of the way across moves up by
    // (f - 0.5) x 150, so the left part drops and the right part rises (screen rows grow
    // downward).
    LabelDeformation::Set(label, DeformationStyle::Vertical, 150);
    world.Step();
    screen->Paint();
    // Expected lift for a screen column, with the label's left edge at 60: column 160 gives (1/6 -
    // 0.5) x 150 = -50 and column 560 gives 50.
    const auto rise = [](engine::Vector2 ink) { return ((ink.x - 60) / 600 - 0.5f) * 150; };
    const engine::Vector2 left = InkCentre(*screen, 60, 260, background);
    const engine::Vector2 right = InkCentre(*screen, 460, 660, background);
    EXPECT_LT(rise(plainLeft), -30);
    EXPECT_GT(rise(plainRight), 30);
    EXPECT_NEAR(left.y, plainLeft.y - rise(plainLeft), 6);
    EXPECT_NEAR(right.y, plainRight.y - rise(plainRight), 6);
}
