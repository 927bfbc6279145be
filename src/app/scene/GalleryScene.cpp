/*
 * Builds the gallery as one tree of scene objects, then fits that tree to the screen in a separate
 * step. BuildGallery creates the header, the pages and the footer, and the page builders fill each
 * page with cards in a fixed order but give them no position. LayOutGallery must run after it, and
 * again when the screen's size changes: it finds the parts by name and gives each card its cell by
 * its index among the page's children. Both walk kPages, so the table's names and order, the
 * cards' child names and the order of AddCard calls tie the two halves together.
 */
#include "app/scene/GalleryScene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/UIGalleryScreen.h"
#include "app/scene/SceneKit.h"
#include "engine/core/Ref.h"
#include "gui/DeformationStyle.h"
#include "gui/LabelDeformation.h"
#include "gui/LabelFontStyle.h"
#include "gui/TweenDelegate.h"
#include "gui/TweenLabelEffectAlpha.h"
#include "gui/TweenLabelEffectColor.h"
#include "gui/TweenLabelSpacing.h"
#include "gui/TweenLabelText.h"
#include "gui/TweenRoundedFly.h"
#include "gui/TweenSliderValue.h"
#include "gui/UIOptimizedAnchor.h"
#include "gui/UITweenerRandomStart.h"
#include "toolkit/Panel.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Root.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenColor.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/TweenRotation.h"
#include "toolkit/TweenScale.h"
#include "util/enums/EnumNames.h"

namespace scene {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Over the settings (10), under the loading cover (20).
constexpr int kGalleryDepth = 15;
// The header's room below the safe top, and the footer's above the safe bottom.
constexpr float kHeaderRoom = 170;
constexpr float kFooterRoom = 140;
// The grid is at most this wide, so that cards on a very wide screen stay near their text.
constexpr float kMaxGridWidth = 1700;
// A caption box is this high for each of its lines: two lines give 56. It has to stay above
// kCaptionSize, or the lines would not fit their box.
constexpr float kLineHeight = 28;
// Content grows a little into the roomier cards of a wide screen, no more: a sample much larger
// than the app's own text would show its effect at a size no screen uses.
constexpr float kMaxStageScale = 1.25f;
constexpr int kCaptionSize = 22;

// One page's layout. Columns times rows must cover the page's cards in both shapes, since a card
// past the last cell is still placed, below the grid: the deformation pages have 5 styles at 3
// strengths for 15 cells, the tween pages 8 cards for 8.
struct PageGrid {
    const char* name;
    const char* title;
    // The grid on a tall screen; a wide one has room for more columns.
    int columns;
    int rows;
    // With turnWide set, these two are the tall numbers swapped, 3 by 5 becoming 5 by 3, because a
    // column then holds one style's strengths.
    int wideColumns;
    int wideRows;
    // Wide, the deformation pages turn their grid: a style to a column, its strengths down.
    bool turnWide;
    // Caption lines: the name, and for tweens what they run between.
    int captionLines;
    // The size the cards' content is made for; it is scaled to fit the card.
    engine::Vector2 stage;
};

// BuildGallery picks each page's builder by its index here, so moving an entry means changing the
// branches there too.
constexpr std::array<PageGrid, 4> kPages = {{
    {"Deformation1", "Text deformation, 1 of 2", 3, 5, 5, 3, true, 2, {210, 100}},
    {"Deformation2", "Text deformation, 2 of 2", 3, 5, 5, 3, true, 2, {210, 100}},
    {"ToolkitTweens", "Toolkit, flight and slider tweens", 2, 4, 4, 2, false, 2, {300, 150}},
    {"LabelTweens", "Label tweens and font style", 2, 4, 4, 2, false, 2, {300, 150}},
}};

// Sample texts: every letter of Latvian's alphabet beyond the Latin one turns up in its
// phrases, and the Russian ones carry ё and ъ.
constexpr std::array<const char*, 5> kEnglish = {"Merry Larks", "Party games", "Play together",
                                                 "Spoken games", "Learn & laugh"};
// The deformation pages take one phrase per row from each language, so all three arrays need five
// entries. The tween pages pick some phrases by index, so a new order changes their samples as
// well.
constexpr std::array<const char*, 5> kLatvian = {
    "Glāžšķūņa rūķīši", "dzērumā čiepj", "flīģeļu vākus", "Jautrie cīruļi", "Spēlējiet kopā"};
constexpr std::array<const char*, 5> kRussian = {"Весёлые игры", "Съешь же ещё", "мягких булок",
                                                 "Играем вместе", "Игры для всех"};

// A style with the strengths it is shown at. The scale differs by style, from 1.5 for Squeez to 90
// for Rotate, so values cannot be compared between styles.
struct StyleStrengths {
    DeformationStyle style;
    // One value for each column of a tall deformation page; their number must match that page's
    // columns.
    std::array<float, 3> values;
};

// Three strengths of each style, from a hint of it to a strong one.
constexpr std::array<StyleStrengths, 10> kStyles = {{
    {DeformationStyle::Radial, {20, 40, -40}},
    {DeformationStyle::RadialPlain, {4, 8, 12}},
    {DeformationStyle::Wave, {16, 32, 60}},
    {DeformationStyle::Sin, {8, 16, 32}},
    {DeformationStyle::Vertical, {15, 30, 60}},
    {DeformationStyle::Squeez, {1.5f, 3, 5}},
    {DeformationStyle::RandomRotate, {10, 25, 45}},
    {DeformationStyle::PerspectiveHorizontal, {5, 10, 20}},
    {DeformationStyle::PerspectiveVertical, {8, 16, 24}},
    {DeformationStyle::Rotate, {15, 45, 90}},
}};

// Drops trailing zeros, so 20 gives "20" and 1.5 gives "1.5". The result goes into card names as
// well as captions, so two equal strengths in one style would give two cards the same name.
std::string Number(float value) {
    // The longest %g result for a float, such as -1.17549e-38, takes 12 characters and its
    // terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Sets the timing that the samples share and returns the same tween, so that the caller goes on to
// set its from and to. T needs public duration, style and method fields; the defaults swing back
// and forth with soft ends.
template <class T>
T& Looping(T& tween, float duration, toolkit::PlayStyle style = toolkit::PlayStyle::PingPong,
           toolkit::Easing method = toolkit::Easing::EaseInOut) {
    tween.duration = duration;
    tween.style = style;
    tween.method = method;
    return tween;
}

// A white label with the app's soft shadow showing `text` as it is (no key).
toolkit::Label& Text(SceneObject& parent, const std::string& name, const std::string& text,
                     float width, float height, int size) {
    LabelStyle style;
    style.size = size;
    toolkit::Label& label = AddLabel(parent, name, width, height, "", style);
    label.SetText(text);
    // Over a card's frame (1) and the sprites at 2 that samples lay beneath their text.
    label.SetDepth(3);
    return label;
}

// A rounded chip of `color` with ink text on it.
SceneObject& Chip(SceneObject& parent, const std::string& name, const std::string& text,
                  float width, const engine::Color& color) {
    // The frame is a child of its own, so a tween can recolour it and leave the text alone; the
    // TweenColor card finds it by the name "Frame".
    SceneObject& chip = parent.CreateChild(name);
    AddSprite(chip, "Frame", "card_frame", width, 64, color, toolkit::SpriteType::Sliced)
        .SetDepth(2);
    // The text gets 24 less than the chip's width, so a chip of 240 leaves it 216 and the rounded
    // ends stay clear.
    toolkit::Label& label = AddLabel(chip, "Label", width - 24, 48, "", LabelStyle::Ink(26));
    label.SetText(text);
    label.SetDepth(3);
    return chip;
}

// A card: its frame, its caption, and the stage (returned) that its content goes on.
SceneObject& AddCard(SceneObject& page, const std::string& name, const std::string& caption) {
    // LayOutGallery looks up "Frame", "Caption" and "Stage" by name and skips one it does not
    // find, so a renamed part would silently keep its first size and place. The 200 by 100 frame
    // and the caption's width are provisional and are replaced there.
    SceneObject& card = page.CreateChild(name);
    AddSprite(card, "Frame", "card_frame", 200, 100, palette::kGroundDark,
              toolkit::SpriteType::Sliced)
        .SetDepth(1);
    LabelStyle style;
    style.size = kCaptionSize;
    style.color = engine::Color{1, 1, 1, 0.9f};
    style.shadow = false;
    // Hung from its top edge, the caption stays at the card's top whatever its number of lines.
    style.pivot = toolkit::Pivot::Top;
    toolkit::Label& label = AddLabel(card, "Caption", 200, kLineHeight, "", style);
    label.SetText(caption);
    label.SetDepth(3);
    // Content has its own node so that it can be scaled to the card while frame and caption keep
    // their size.
    return card.CreateChild("Stage");
}

// Adds 15 cards, style by style with the three strengths together. LayOutGallery depends on that
// order when it turns the grid. firstStyle must be from 0 to 5, as five entries are read from
// there without a check.
void BuildDeformationPage(SceneObject& page, int firstStyle) {
    for (int row = 0; row < 5; ++row) {
        const StyleStrengths& entry = kStyles[firstStyle + row];
        const std::string styleName(EnumToName(entry.style));
        // The language follows the column, so each style shows English at its first strength,
        // Latvian at its second and Russian at its third.
        const char* texts[3] = {kEnglish[row], kLatvian[row], kRussian[row]};
        for (int column = 0; column < 3; ++column) {
            const float value = entry.values[column];
            const std::string caption = styleName + "\nstrength " + Number(value);
            SceneObject& stage = AddCard(page, styleName + "_" + Number(value), caption);
            // The box of 180 by 50 is smaller than the 210 by 100 stage, which leaves the line
            // room to bend.
            toolkit::Label& sample = Text(stage, "Sample", texts[column], 180, 50, 30);
            // One line, smaller where a long word would not fit: a style bends a line, and a
            // second one would cross the first.
            sample.SetMaxLineCount(1);
            LabelDeformation::Set(sample, entry.style, value);
        }
    }
}

// Adds eight cards, one to a block. The order of the blocks is the order of the cells, so moving a
// block moves its card.
void BuildToolkitTweens(SceneObject& page) {
    {
        SceneObject& stage = AddCard(page, "TweenAlpha", "TweenAlpha\n1 → 0.15, 1.2 s");
        SceneObject& label = Text(stage, "Sample", kEnglish[0], 280, 60, 40).Owner();
        auto& tween = Looping(label.AddComponent<toolkit::TweenAlpha>(), 1.2f);
        tween.from = 1;
        tween.to = 0.15f;
    }
    {
        SceneObject& stage = AddCard(page, "TweenColor", "TweenColor\nteal → yellow, 1.5 s");
        SceneObject& chip = Chip(stage, "Chip", kLatvian[3], 240, palette::kImagination);
        // The tween sits on the frame and not on the chip, so the ink text keeps its colour. Chip
        // has just made that child, so the lookup finds it.
        auto& tween = Looping(chip.Find("Frame")->AddComponent<toolkit::TweenColor>(), 1.5f);
        tween.from = palette::kImagination;
        tween.to = palette::kGumption;
    }
    {
        SceneObject& stage = AddCard(page, "TweenPosition", "TweenPosition\nx −70 → 70, 1.4 s");
        SceneObject& chip = Chip(stage, "Chip", "Играем", 140, palette::kEducation);
        auto& tween = Looping(chip.AddComponent<toolkit::TweenPosition>(), 1.4f);
        // Centred on its object, the 140 wide chip reaches 140 to either side at the ends of its
        // swing, 280 of the stage's 300.
        tween.from = {-70, 0, 0};
        tween.to = {70, 0, 0};
    }
    {
        SceneObject& stage = AddCard(page, "TweenRotation", "TweenRotation\n0° → 360°, 3 s loop");
        auto& icon = AddSprite(stage, "Icon", "type_gumption_icon_01", 110, 110);
        icon.SetDepth(2);
        // A plain loop at an even pace: 0° and 360° look the same, so the restart does not show.
        // Easing would slow the icon at each turn, and ping-pong would spin it back.
        auto& tween = Looping(icon.Owner().AddComponent<toolkit::TweenRotation>(), 3,
                              toolkit::PlayStyle::Loop, toolkit::Easing::Linear);
        tween.from = {0, 0, 0};
        tween.to = {0, 0, 360};
    }
    {
        SceneObject& stage = AddCard(page, "TweenScale", "TweenScale\n0.7 → 1.15, 1 s");
        SceneObject& label = Text(stage, "Sample", kLatvian[4], 280, 60, 36).Owner();
        auto& tween = Looping(label.AddComponent<toolkit::TweenScale>(), 1);
        tween.from = {0.7f, 0.7f, 1};
        tween.to = {1.15f, 1.15f, 1};
    }
    {
        SceneObject& stage = AddCard(page, "TweenRoundedFly", "TweenRoundedFly\nside 1, 1.6 s");
        // The flight swings by its fixed radius; a smaller frame keeps the swing on the card.
        constexpr float kFrameScale = 0.3f;
        SceneObject& frame = stage.CreateChild("Flight");
        frame.GetTransform().SetLocalScale({kFrameScale, kFrameScale, 1});
        // Divided by the frame's scale so that the ends land where they are meant to on the stage:
        // -110 / 0.3 is about -367 in the frame, and 0.3 times that is -110 again. Sizes are not
        // divided, so the 200 icon shows at 60 and the 60 marks at 18.
        const Vector3 from{-110 / kFrameScale, -45 / kFrameScale, 0};
        const Vector3 to{110 / kFrameScale, -45 / kFrameScale, 0};
        for (const auto& [name, at] : {std::pair{"Start", from}, std::pair{"End", to}}) {
            auto& mark =
                AddSprite(frame, name, "slider_thumb", 60, 60, engine::Color{1, 1, 1, 0.35f});
            mark.SetDepth(2);
            mark.Owner().GetTransform().SetLocalPosition(at);
        }
        auto& bird = AddSprite(frame, "Icon", "type_imagination_icon_01", 200, 200);
        bird.SetDepth(3);
        // Puts the icon at the start of its flight, so it is already there before the tween first
        // moves it.
        bird.Owner().GetTransform().SetLocalPosition(from);
        auto& tween = Looping(bird.Owner().AddComponent<TweenRoundedFly>(), 1.6f);
        tween.from = from;
        tween.to = to;
    }
    {
        SceneObject& stage = AddCard(page, "TweenSliderValue", "TweenSliderValue\n0 → 1, 2 s");
        SceneObject& bar = stage.CreateChild("Bar");
        // Shifted left to balance bar and dial: the 200 wide track runs from -140 to 60, and the
        // dial, at 150 in the bar, has its centre at 110 and its edge at 142, inside the stage's
        // 150.
        Place(bar, -40, 0);
        AddSprite(bar, "Track", "slider_track", 200, 24, engine::Color{1, 1, 1, 0.3f},
                  toolkit::SpriteType::Sliced)
            .SetDepth(2);
        auto& fill = AddSprite(bar, "Fill", "slider_track", 200, 24, palette::kAccent,
                               toolkit::SpriteType::Sliced);
        fill.SetDepth(3);
        // The bar drives the fill sprite and leaves the track beneath it at full length as the
        // ground. The value tween below goes on this same object.
        bar.AddComponent<toolkit::ProgressBar>().SetForeground(&fill);
        // The same value fills a round sprite from the bottom up.
        auto& dialGround =
            AddSprite(bar, "DialGround", "slider_thumb", 64, 64, engine::Color{1, 1, 1, 0.3f});
        dialGround.SetDepth(2);
        Place(dialGround.Owner(), 150, 0);
        auto& dial = AddSprite(bar, "Dial", "slider_thumb", 64, 64, palette::kImagination,
                               toolkit::SpriteType::Filled);
        dial.SetFillDirection(toolkit::FillDirection::BottomToTop);
        dial.SetDepth(3);
        Place(dial.Owner(), 150, 0);
        auto& tween = Looping(bar.AddComponent<TweenSliderValue>(), 2);
        tween.from = 0;
        tween.to = 1;
    }
    {
        SceneObject& stage =
            AddCard(page, "UITweenerRandomStart", "UITweenerRandomStart\ndelays 0–0.7 s");
        // One colour for each dot; the loop below reads five.
        const engine::Color colors[] = {palette::kGumption, palette::kImagination,
                                        palette::kEducation, palette::kFavorite, palette::kWhite};
        for (int i = 0; i < 5; ++i) {
            auto& dot =
                AddSprite(stage, "Dot" + std::to_string(i + 1), "slider_thumb", 40, 40, colors[i]);
            dot.SetDepth(2);
            // Centres the row on the stage: the dots stand at -112, -56, 0, 56 and 112, with gaps
            // of 16 between sprites 40 wide.
            const float x = (i - 2) * 56.0f;
            auto& tween = Looping(dot.Owner().AddComponent<toolkit::TweenPosition>(), 0.7f);
            tween.from = {x, -25, 0};
            tween.to = {x, 25, 0};
            // A dot that is still waiting out its delay stands at the low end of its swing, not at
            // the stage's middle, so it does not jump when it starts.
            Place(dot.Owner(), x, -25);
            // As long as one leg of the swing, so the dots can start anywhere within a full leg of
            // each other.
            dot.Owner().AddComponent<UITweenerRandomStart>().random = 0.7f;
        }
    }
}

// Adds eight cards in cell order, as the toolkit's page does. The tweens here go on the label's
// own object, except for the delegate, which drives two widgets.
void BuildLabelTweens(SceneObject& page) {
    {
        SceneObject& stage =
            AddCard(page, "TweenLabelEffectAlpha", "TweenLabelEffectAlpha\n1 → 0, 1.2 s");
        toolkit::Label& label = Text(stage, "Sample", "Весёлые жаворонки", 290, 60, 30);
        // An outline in place of the helper's shadow, wide enough at 3 for its fading to show
        // around the letters.
        label.SetEffect(toolkit::LabelEffect::Outline);
        label.SetEffectColor(palette::kFavorite);
        label.SetEffectDistance({3, 3});
        auto& tween = Looping(label.Owner().AddComponent<TweenLabelEffectAlpha>(), 1.2f);
        tween.from = 1;
        tween.to = 0;
    }
    {
        SceneObject& stage =
            AddCard(page, "TweenLabelEffectColor", "TweenLabelEffectColor\npink → teal, 1.5 s");
        toolkit::Label& label = Text(stage, "Sample", kEnglish[0], 290, 60, 40);
        label.SetEffect(toolkit::LabelEffect::Outline);
        label.SetEffectDistance({3, 3});
        auto& tween = Looping(label.Owner().AddComponent<TweenLabelEffectColor>(), 1.5f);
        tween.from = palette::kFavorite;
        tween.to = palette::kImagination;
    }
    {
        SceneObject& stage =
            AddCard(page, "TweenLabelSpacing", "TweenLabelSpacing\nx 0 → 6, 1.5 s");
        toolkit::Label& label = Text(stage, "Sample", kLatvian[0], 290, 60, 28);
        auto& tween = Looping(label.Owner().AddComponent<TweenLabelSpacing>(), 1.5f);
        tween.fromX = 0;
        tween.toX = 6;
        // Turns on the x range set above; no y range is given, so this sample spreads the letters
        // along the line.
        tween.tweenX = true;
    }
    {
        SceneObject& stage =
            AddCard(page, "TweenLabelText", "TweenLabelText\n0 → 1000, “{0} pts”, 2 s");
        // The text for the value 0, so the label reads right even before the tween first writes to
        // it.
        toolkit::Label& label = Text(stage, "Sample", "0 pts", 290, 60, 40);
        // An even pace keeps the count steady, here 500 points a second; easing would make it
        // crawl near both ends.
        auto& tween = Looping(label.Owner().AddComponent<TweenLabelText>(), 2,
                              toolkit::PlayStyle::PingPong, toolkit::Easing::Linear);
        tween.from = 0;
        tween.to = 1000;
        tween.format = "{0} pts";
    }
    {
        SceneObject& stage =
            AddCard(page, "TweenLabelTextSeconds", "TweenLabelText\nseconds 0 → 600, 3 s");
        toolkit::Label& label = Text(stage, "Sample", "0:00", 290, 60, 40);
        auto& tween = Looping(label.Owner().AddComponent<TweenLabelText>(), 3,
                              toolkit::PlayStyle::PingPong, toolkit::Easing::Linear);
        tween.from = 0;
        // Ten minutes counted in three seconds, so the card shows minutes as well as seconds
        // changing.
        tween.to = 600;
        tween.seconds = true;
    }
    {
        SceneObject& stage = AddCard(page, "TweenDelegate", "TweenDelegate\n0 → 1 to a bar, 1.5 s");
        auto& track = AddSprite(stage, "Track", "slider_track", 260, 24,
                                engine::Color{1, 1, 1, 0.3f}, toolkit::SpriteType::Sliced);
        // Track and fill both hang from their left edge at -130, so the fill grows to the right
        // only and at 260 wide ends with the track at 130.
        track.SetPivot(toolkit::Pivot::Left);
        track.SetDepth(2);
        Place(track.Owner(), -130, 20);
        auto& fill = AddSprite(stage, "Fill", "slider_track", 40, 24, palette::kEducation,
                               toolkit::SpriteType::Sliced);
        fill.SetPivot(toolkit::Pivot::Left);
        fill.SetDepth(3);
        Place(fill.Owner(), -130, 20);
        toolkit::Label& value = Text(stage, "Value", "0.00", 200, 44, 28);
        Place(value.Owner(), 0, -30);
        // On the stage itself, since the one callback moves both the bar and the number.
        auto& tween = Looping(stage.AddComponent<TweenDelegate>(), 1.5f);
        // The callback holds references it can test, not bare pointers, and checks each before
        // use, so losing one widget still leaves the other updated.
        tween.actionDelegate = [bar = engine::Ref<toolkit::Sprite>(fill),
                                text = engine::Ref<toolkit::Label>(value)](float factor, bool) {
            if (bar) {
                // From 40 wide, the size the fill is built with, to the track's 260; a factor of
                // 0.5 gives 150. The clamp keeps the bar on its track if the factor leaves 0 to 1,
                // while the number shows the factor as it came.
                bar->SetSize(40 + 220 * std::clamp(factor, 0.0f, 1.0f), 24);
            }
            if (text) {
                char shown[16];
                std::snprintf(shown, sizeof shown, "%.2f", factor);
                text->SetText(shown);
            }
        };
    }
    // The lower label of each takes the upper one's look when the page first shows.
    {
        SceneObject& stage = AddCard(page, "LabelFontStyle", "LabelFontStyle\nlower copies upper");
        toolkit::Label& sample = Text(stage, "Sample", kEnglish[4], 290, 56, 32);
        // At 36 above and below the middle, two boxes 56 high leave a gap of 16 and stay within
        // the stage's 150.
        Place(sample.Owner(), 0, 36);
        sample.SetGradient(true, palette::kGumption, palette::kFavorite);
        sample.SetEffect(toolkit::LabelEffect::Outline);
        sample.SetEffectColor(palette::kInk);
        sample.SetEffectDistance({2, 2});
        LabelDeformation::Set(sample, DeformationStyle::Wave, 24);
        toolkit::Label& copy = Text(stage, "Copy", kRussian[1], 290, 56, 32);
        Place(copy.Owner(), 0, -36);
        // The copy is built with plain styling and other words in another script, so whatever look
        // it shows beyond that comes from the sample.
        copy.Owner().AddComponent<LabelFontStyle>(engine::Ref<toolkit::Label>(sample));
    }
    {
        SceneObject& stage =
            AddCard(page, "LabelFontStyle2", "LabelFontStyle\nperspective, spacing");
        toolkit::Label& sample = Text(stage, "Sample", kRussian[3], 290, 56, 30);
        Place(sample.Owner(), 0, 36);
        // This pair covers what the card before it leaves out: a plain colour, letter spacing and
        // a perspective style, with no gradient or outline.
        sample.SetColor(palette::kEducation);
        sample.SetSpacing(2, 0);
        LabelDeformation::Set(sample, DeformationStyle::PerspectiveVertical, 20);
        toolkit::Label& copy = Text(stage, "Copy", kLatvian[1], 290, 56, 30);
        Place(copy.Owner(), 0, -36);
        copy.Owner().AddComponent<LabelFontStyle>(engine::Ref<toolkit::Label>(sample));
    }
}

}  // namespace

// Returns the screen component, which lives on the new "Gallery" object. The component is made
// before the buttons and pages because the handlers refer to it and the pages are added to its
// list.
UIGalleryScreen& BuildGallery(SceneObject& ui) {
    SceneObject& gallery = ui.CreateChild("Gallery");
    gallery.AddComponent<toolkit::Panel>().SetDepth(kGalleryDepth);
    // Its own ground over whatever lies beneath; it keeps taps off the screens below.
    AddSprite(gallery, "Cover", "white", 6000, 6000, palette::kGround).SetHitTarget(true);
    auto& screen = gallery.AddComponent<UIGalleryScreen>();
    // The handlers keep this reference and test it on each tap, so a tap after the screen is gone
    // does nothing.
    const engine::Ref<UIGalleryScreen> self = screen;

    SceneObject& header = gallery.CreateChild("Header");
    AnchorTo(header, toolkit::Anchor::Side::Top, 0, -90);
    ButtonParts back =
        AddButton(header, "ButtonBack", "button_round", 96, 96, palette::kGroundDark);
    // A first place only: LayOutGallery moves the button to the grid's left edge. On a screen 720
    // wide that gives this same -290.
    Place(back.object, -290, 0);
    AddSprite(back.object, "Icon", "button_back", 56, 56);
    back.button.SetOnClick([self] {
        if (self) {
            self->Show(false);
        }
    });
    Place(Text(header, "Title", "Gallery", 420, 56, kHeadingSize).Owner(), 0, 18);
    Place(Text(header, "PageTitle", "", 460, 36, kSmallSize).Owner(), 0, -28);
    screen.pageTitle = header.Find("PageTitle")->GetComponent<toolkit::Label>();

    SceneObject& body = gallery.CreateChild("Pages");
    // The offset is left at 0 because it depends on the screen's height; LayOutGallery sets it.
    AnchorTo(body, toolkit::Anchor::Side::Top, 0, 0);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        SceneObject& page = body.CreateChild(kPages[i].name);
        if (i < 2) {
            // Page 0 starts at style 0 and page 1 at style 5, so together they show all ten.
            BuildDeformationPage(page, static_cast<int>(i) * 5);
        } else if (i == 2) {
            BuildToolkitTweens(page);
        } else {
            BuildLabelTweens(page);
        }
        // Pages are built in full and just the first is left active, which matches a screen that
        // opens on page one.
        page.SetActive(i == 0);
        screen.pages.push_back({page, kPages[i].title});
    }

    SceneObject& footer = gallery.CreateChild("Footer");
    AnchorTo(footer, toolkit::Anchor::Side::Bottom, 0, 75);
    ButtonParts previous =
        AddButton(footer, "ButtonPrevious", "button_round", 88, 88, palette::kGroundDark);
    Place(previous.object, -150, 0);
    AddSprite(previous.object, "Icon", "button_back", 52, 52);
    previous.button.SetOnClick([self] {
        if (self) {
            self->PreviousPage();
        }
    });
    ButtonParts next =
        AddButton(footer, "ButtonNext", "button_round", 88, 88, palette::kGroundDark);
    // The buttons' inner edges lie 106 from the middle, which leaves the 160 wide page number 26
    // clear on either side.
    Place(next.object, 150, 0);
    // The back arrow, turned to point ahead.
    AddSprite(next.object, "Icon", "button_back", 52, 52)
        .Owner()
        .GetTransform()
        .SetLocalScale({-1, 1, 1});
    next.button.SetOnClick([self] {
        if (self) {
            self->NextPage();
        }
    });
    screen.pageNumber = Text(footer, "PageNumber", "", 160, 44, kBodySize);

    // Read once, here, so the flag has to be set before the gallery is built to have an effect.
    gallery.SetActive(UIGalleryScreen::openAtStart);
    return screen;
}

// Sets each size and place afresh from the current screen and adds nothing to old values, so it
// can be called again after every resize. All four pages are fitted, not just the one on show, so
// turning a page needs no new layout.
void LayOutGallery(SceneObject& gallery) {
    // A screen 720 wide gives 696; from 1700 up the grid stays at 1676.
    const float width = std::min(VirtualWidth(), kMaxGridWidth) - 24;
    const bool wide = VirtualWidth() > VirtualHeight();
    if (SceneObject* back = gallery.Find("Header/ButtonBack")) {
        // The 96 wide button then starts 10 inside the grid's left edge, since 58 less half of 96
        // is 10.
        Place(*back, -width / 2 + 58, 0);
    }
    SceneObject* body = gallery.Find("Pages");
    if (!body) {
        return;
    }
    // A safe height of 1280 leaves 970. The floor of 300 takes over when the safe height is below
    // 610, and the grid then reaches into the rooms kept for header and footer.
    const float height = std::max(300.0f, SafeVirtualHeight() - kHeaderRoom - kFooterRoom);
    // Puts the body's origin at the middle of the grid, since cards are placed around it. Down is
    // negative: a height of 970 gives -655.
    SetAnchorOffset(*body, 0, -(kHeaderRoom + height / 2));
    for (const PageGrid& grid : kPages) {
        SceneObject* page = body->Find(grid.name);
        if (!page) {
            continue;
        }
        const int columns = wide ? grid.wideColumns : grid.columns;
        const int rows = wide ? grid.wideRows : grid.rows;
        const float cellWidth = width / columns;
        const float cellHeight = height / rows;
        const float captionHeight = kLineHeight * grid.captionLines;
        const float stageWidth = cellWidth - 20;
        const float stageHeight = cellHeight - captionHeight - 20;
        // The tightest of the three limits wins, and one scale for both axes keeps the content's
        // shape. At 696 by 970 a deformation cell is 232 by 194, its stage area 212 by 118, and
        // the scale about 1.01, set by the width.
        const float scale =
            std::min({kMaxStageScale, stageWidth / grid.stage.x, stageHeight / grid.stage.y});
        // Each child of a page counts as a card and takes a cell, so nothing else may be added
        // directly to a page.
        const std::size_t cards = page->GetTransform().ChildCount();
        for (std::size_t i = 0; i < cards; ++i) {
            SceneObject* card = &page->GetTransform().Child(i).Owner();
            const int index = static_cast<int>(i);
            int column = index % columns;
            int row = index / columns;
            if (wide && grid.turnWide) {
                // Divides by the tall column count, the number of strengths per style. Card 7 is
                // the third style's middle strength: column 7 / 3 = 2, row 7 % 3 = 1.
                column = index / grid.columns;
                row = index % grid.columns;
            }
            // Spreads the cells evenly about the origin: three columns of 232 fall at -232, 0 and
            // 232. The row is subtracted because y points up, which puts row 0 at the top.
            Place(*card, (column - (columns - 1) / 2.0f) * cellWidth,
                  ((rows - 1) / 2.0f - row) * cellHeight);
            if (auto* frame = card->Find("Frame")) {
                frame->GetComponent<toolkit::Sprite>()->SetSize(cellWidth - 10, cellHeight - 10);
            }
            if (auto* caption = card->Find("Caption")) {
                caption->GetComponent<toolkit::Label>()->SetSize(cellWidth - 28, captionHeight);
                Place(*caption, 0, cellHeight / 2 - 14);
            }
            if (auto* stage = card->Find("Stage")) {
                // Centres the stage in what is left below the caption: a caption of 56 moves it
                // down by 30.
                Place(*stage, 0, -captionHeight / 2 - 2);
                stage->GetTransform().SetLocalScale({scale, scale, 1});
            }
        }
    }
}

}  // namespace scene
