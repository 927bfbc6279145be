// Labels laid out in the three scripts of the app, read back from the layout and the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Font.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"

using testing_support::HeadlessWorld;
using toolkit::Label;

namespace {

// Makes labels under a Root and reads their layout straight back. Most checks need no Step,
// because asking a label for its lines, glyphs or printed size brings the layout up to date; the
// draw list test does need one.
class LabelTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");

    void SetUp() override {
        ui.AddComponent<toolkit::Root>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to lay out
        // text without a font.
        ASSERT_NE(toolkit::Font::Default(), nullptr) << "the interface font is a build resource";
    }

    // The scene owns the label; the reference is good until its object is destroyed.
    Label& MakeLabel(const std::string& text, float width, float height,
                     toolkit::Overflow overflow) {
        Label& label = ui.CreateChild("Label").AddComponent<Label>();
        label.SetSize(width, height);
        label.SetOverflow(overflow);
        label.SetText(text);
        return label;
    }
};

}  // namespace

TEST_F(LabelTest, WrapsAtSpacesInEveryScript) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c :
         {Case{"English", "The quick brown fox jumps over the lazy dog again and again"},
          Case{"Latvian", "Ģimene ēd šķīvī ņiprus ķiršus; žīdiņš čīkst un ļaudis ūjina"},
          Case{"Russian", "Съешь же ещё этих мягких французских булок да выпей чаю"}}) {
        SCOPED_TRACE(c.language);
        Label& label = MakeLabel(c.text, 300, 1000, toolkit::Overflow::ClampContent);
        const auto& lines = label.Lines();
        // Fatal, because text that fitted on one line would say nothing about wrapping.
        ASSERT_GT(lines.size(), 1u);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_NE(line.front(), ' ') << "no line starts with the space it broke at";
            EXPECT_NE(line.back(), ' ');
            // Puts one space back at each break. Equality with the source then shows that no
            // letter was lost, doubled or moved.
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, c.text) << "breaking only swallowed the spaces it broke at";
        // Allows half a unit over the width for rounding.
        EXPECT_LE(label.PrintedSize().x, 300.5f);
        for (const auto& glyph : label.Glyphs()) {
            // A glyph's ink may stand a pixel past its pen position.
            EXPECT_GE(glyph.quad.position[0].x, -152.0f);
            EXPECT_LE(glyph.quad.position[2].x, 152.0f);
        }
        // Every letter was in the font: one quad a non-space character.
        const std::size_t letters =
            std::count_if(label.Glyphs().begin(), label.Glyphs().end(),
                          [](const auto& g) { return g.character != U' '; });
        // Equal counts mean that spaces leave no entry among the glyphs.
        EXPECT_EQ(letters, label.Glyphs().size());
        // Done last, since the references to lines and glyphs above belong to the label.
        engine::DestroyNow(label.Owner());
    }
}

TEST_F(LabelTest, ShrinksToFitAndClampsLines) {
    const std::string text = "Один два три четыре пять шесть семь восемь девять десять";
    Label& shrinking = MakeLabel(text, 200, 60, toolkit::Overflow::ShrinkContent);
    // 32 is the size a label has when nothing makes it shrink, as the short text below shows.
    EXPECT_LT(shrinking.FinalFontSize(), 32);
    EXPECT_LE(shrinking.PrintedSize().y, 60.5f);

    Label& roomy = MakeLabel("Īss", 200, 60, toolkit::Overflow::ShrinkContent);
    EXPECT_EQ(roomy.FinalFontSize(), 32) << "text that fits keeps its size";

    // With a line limit, shrinking keeps every word and stays within the limit.
    Label& oneLine = MakeLabel("Glāžšķūņa rūķīši", 180, 50, toolkit::Overflow::ShrinkContent);
    // Set after the text, so the label must be laid out anew at the next read.
    oneLine.SetMaxLineCount(1);
    ASSERT_EQ(oneLine.Lines().size(), 1u);
    EXPECT_EQ(oneLine.Lines()[0], "Glāžšķūņa rūķīši");
    EXPECT_LT(oneLine.FinalFontSize(), 32);
    EXPECT_LE(oneLine.PrintedSize().x, 180.5f);

    Label& clamped = MakeLabel(text, 200, 80, toolkit::Overflow::ClampContent);
    EXPECT_LE(clamped.PrintedSize().y, 80.5f);
    EXPECT_GE(clamped.Lines().size(), 1u);

    Label& growing = MakeLabel(text, 200, 10, toolkit::Overflow::ResizeHeight);
    // Reading the lines runs the layout, and the layout sets the height, so this comes before
    // Height is looked at.
    growing.Lines();
    EXPECT_GT(growing.Height(), 60) << "the label grew to its text";
    EXPECT_EQ(growing.Width(), 200);

    Label& free = MakeLabel("Sveiki!", 10, 10, toolkit::Overflow::ResizeFreely);
    // As above, the layout has to run before the width means anything; it starts at 10.
    free.Lines();
    EXPECT_EQ(free.Lines().size(), 1u);
    EXPECT_GT(free.Width(), 50);
}

TEST_F(LabelTest, ColourMarkupColoursGlyphsAndIsNotShown) {
    // Colours work as a stack. Red is pushed for b and half-transparent green for c, the first [-]
    // returns to red for d, and the second to white for e. [zz] is no colour and the last [- is
    // never closed, so both stay as text.
    Label& label = MakeLabel("a[ff0000]b[00ff0080]c[-]d[-]e [zz] [-", 600, 100,
                             toolkit::Overflow::ClampContent);
    ASSERT_EQ(label.Lines().size(), 1u);
    EXPECT_EQ(label.Lines()[0], "abcde [zz] [-");
    const auto& glyphs = label.Glyphs();
    // Takes the first glyph with this character, which must exist, as the result of the search is
    // used unchecked. The letters asked for occur once each in the shown text.
    const auto colorOf = [&](char32_t c) {
        return std::find_if(glyphs.begin(), glyphs.end(),
                            [c](const auto& g) { return g.character == c; })
            ->quad.color[0];
    };
    EXPECT_EQ(colorOf(U'a'), engine::Color::White());
    EXPECT_EQ(colorOf(U'b'), engine::Color::FromBytes(255, 0, 0));
    EXPECT_EQ(colorOf(U'c'), engine::Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(colorOf(U'd'), engine::Color::FromBytes(255, 0, 0));
    EXPECT_EQ(colorOf(U'e'), engine::Color::White());

    // With markup off, the same text must come back with its tags as ordinary characters.
    label.SetSupportsMarkup(false);
    EXPECT_EQ(label.Lines()[0], "a[ff0000]b[00ff0080]c[-]d[-]e [zz] [-");
}

TEST_F(LabelTest, DrawListCarriesGlyphsEffectsAndTint) {
    Label& label = MakeLabel("Hi", 200, 50, toolkit::Overflow::ClampContent);
    // The alpha of 128 reaches the opaque black shadow too, which is why both expected colours
    // below end in 128.
    label.SetColor(engine::Color::FromBytes(255, 255, 255, 128));
    label.SetEffect(toolkit::LabelEffect::Shadow);
    label.SetEffectColor(engine::Color::Black());
    world.Step();
    const auto& batches = engine::FrameDrawList().Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].image, toolkit::Font::Default()->Atlas());
    // Two glyphs times two quads times six vertices gives 24.
    ASSERT_EQ(batches[0].vertices.size(), 2u * 2 * 6) << "two glyphs, each with its shadow";
    EXPECT_EQ(batches[0].vertices[0].color, (engine::Rgba8{0, 0, 0, 128})) << "shadows first";
    EXPECT_EQ(batches[0].vertices.back().color, (engine::Rgba8{255, 255, 255, 128}));
}

TEST_F(LabelTest, TwoColourEffectOnlyUnderAGradientAndOnlyOnceItsBottomIsSet) {
    Label& label = MakeLabel("H", 200, 50, toolkit::Overflow::ClampContent);
    label.SetEffect(toolkit::LabelEffect::Shadow);
    const engine::Color red{1, 0, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    label.SetEffectColor(red);
    label.SetGradient(true, engine::Color::White(), engine::Color::White());
    struct Case {
        const char* name;
        bool gradient;
        bool setBottom;
        engine::Color top;
        engine::Color bottom;
    };
    // The order matters, as one label serves all three cases and a bottom colour stays set.
    // "Bottom not set" must therefore run first, and "no gradient" shows that a blue already set
    // is ignored.
    for (const Case& c :
         {Case{"bottom not set", true, false, red, red}, Case{"two colours", true, true, red, blue},
          Case{"no gradient", false, true, red, red}}) {
        SCOPED_TRACE(c.name);
        // The gradient is white at both ends, so a difference between the shadow's corners can
        // come only from the effect colours.
        label.SetGradient(c.gradient, engine::Color::White(), engine::Color::White());
        if (c.setBottom) {
            label.SetEffectColorBottom(blue);
        }
        const auto& quads = label.Geometry().quads;
        ASSERT_EQ(quads.size(), 2u) << "the shadow, then the glyph";
        // Corners: bottom-left, top-left, top-right, bottom-right.
        EXPECT_EQ(quads[0].color[1], c.top);
        EXPECT_EQ(quads[0].color[2], c.top);
        EXPECT_EQ(quads[0].color[0], c.bottom);
        EXPECT_EQ(quads[0].color[3], c.bottom);
    }
}

TEST_F(LabelTest, InvalidUtf8AndEmptyTextDoNotBreakLayout) {
    // The text is joined from pieces because a hex escape takes in every hex digit that follows:
    // written in one literal, the e of "end" would become part of \x82.
    Label& label = MakeLabel(std::string("ok\xff\xfe") + "\xe2\x82" + "end", 400, 100,
                             toolkit::Overflow::ClampContent);
    ASSERT_EQ(label.Lines().size(), 1u);
    EXPECT_EQ(label.Lines()[0], "ok\uFFFD\uFFFD\uFFFDend") << "the cut-off \\xe2\\x82 is one";
    label.SetText("");
    EXPECT_EQ(label.PrintedSize().x, 0);
    // Clamped text has to stay within its height, so there must be room for three lines, or the
    // count would not depend on the breaks alone.
    label.SetHeight(300);
    label.SetText("line one\r\nline two\nline three");
    EXPECT_EQ(label.Lines().size(), 3u) << "CR LF, LF: one break each";
}
