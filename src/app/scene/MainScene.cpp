#include "app/scene/MainScene.h"

#include <algorithm>

#include "app/UIGalleryScreen.h"
#include "app/scene/GalleryScene.h"
#include "app/scene/GuiTemplates.h"
#include "app/scene/SceneKit.h"
#include "app/scene/ScreenLayout.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "gui/ScreenManager.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Anchor.h"
#include "toolkit/Grid.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"
#include "toolkit/UiCamera.h"

namespace scene {
namespace {

struct KindCard {
    const char* name;
    const char* icon;
    const char* titleKey;
    engine::Color color;
};

void BuildStart(engine::SceneObject& ui) {
    engine::SceneObject& start = ui.CreateChild("Start");
    Place(AddSprite(start, "Logo", "logo", 360, 360).Owner(), 0, 160);
    LabelStyle title;
    title.size = 64;
    Place(AddLabel(start, "Title", 640, 90, "app.title", title).Owner(), 0, -90);
    LabelStyle tagline;
    tagline.size = kBodySize;
    tagline.color = engine::Color{1, 1, 1, 0.85f};
    // One line, never a word left alone under the rest: the label is too low for two lines,
    // so a tagline too long for its width comes out a little smaller instead.
    Place(AddLabel(start, "Tagline", 660, 44, "menuStart.tagline", tagline).Owner(), 0, -180);
}

void BuildMainMenu(engine::SceneObject& ui) {
    engine::SceneObject& menu = ui.CreateChild("MainMenu");

    engine::SceneObject& header = menu.CreateChild("Header");
    AnchorTo(header, toolkit::Anchor::Side::Top, 0, -100);
    Place(AddSprite(header, "Logo", "logo", 120, 120).Owner(), -190, 0);
    LabelStyle title;
    title.size = kTitleSize;
    title.alignment = toolkit::TextAlignment::Left;
    title.pivot = toolkit::Pivot::Left;
    Place(AddLabel(header, "Title", 400, 80, "app.title", title).Owner(), -115, 0);

    // Placed and sized for the screen by ScreenLayout.
    engine::SceneObject& cards = menu.CreateChild("Cards");
    AnchorTo(cards, toolkit::Anchor::Side::Center);
    const KindCard kinds[] = {
        {"ButtonGumption", "type_gumption_icon_01", "menuSelection.labelSelectedGameGumption",
         palette::kGumption},
        {"ButtonImagination", "type_imagination_icon_01",
         "menuSelection.labelSelectedGameImagination", palette::kImagination},
        {"ButtonEducation", "type_educational_icon_01", "menuSelection.labelSelectedGameEducation",
         palette::kEducation},
        {"ButtonFavorite", "type_favorite_icon_01", "menuSelection.labelSelectedGameFavorite",
         palette::kFavorite},
    };
    for (int i = 0; i < 4; ++i) {
        const KindCard& kind = kinds[i];
        ButtonParts card = AddButton(cards, kind.name, "card_frame", 290, 290, kind.color,
                                     toolkit::SpriteType::Sliced);
        Place(card.object, i % 2 == 0 ? -155.0f : 155.0f, i < 2 ? 155.0f : -155.0f);
        Place(AddSprite(card.object, "Icon", kind.icon, 150, 150).Owner(), 0, 45);
        const LabelStyle label = LabelStyle::Ink(38);
        Place(AddLabel(card.object, "Title", 280, 56, kind.titleKey, label).Owner(), 0, -85);
        if (i == 3) {
            const LabelStyle count = LabelStyle::Ink(kSmallSize);
            Place(AddLabel(card.object, "Count", 260, 36, "", count).Owner(), 0, -125);
        }
    }

    engine::SceneObject& footer = menu.CreateChild("Footer");
    AnchorTo(footer, toolkit::Anchor::Side::Bottom, 0, 110);
    ButtonParts options =
        AddButton(footer, "ButtonOptions", "button_round", 112, 112, palette::kGroundDark);
    Place(options.object, -80, 0);
    AddSprite(options.object, "Icon", "button_settings", 64, 64);
    ButtonParts credits =
        AddButton(footer, "ButtonCredits", "button_round", 112, 112, palette::kGroundDark);
    Place(credits.object, 80, 0);
    AddSprite(credits.object, "Icon", "button_credits", 64, 64);
}

// A header bar at the top of a screen: a back button on the left and a title.
engine::SceneObject& AddHeader(engine::SceneObject& screen, const std::string& titleKey) {
    engine::SceneObject& header = screen.CreateChild("Header");
    AnchorTo(header, toolkit::Anchor::Side::Top, 0, -90);
    ButtonParts back =
        AddButton(header, "ButtonBack", "button_round", 96, 96, palette::kGroundDark);
    Place(back.object, -290, 0);
    AddSprite(back.object, "Icon", "button_back", 56, 56);
    LabelStyle title;
    title.size = kHeadingSize;
    Place(AddLabel(header, "Title", 420, 64, titleKey, title).Owner(), 0, 8);
    return header;
}

// The round settings button of a screen; the settings open over whatever screen it is on.
void AddOptionsButton(engine::SceneObject& parent, float x, float y) {
    ButtonParts options =
        AddButton(parent, "ButtonOptions", "button_round", 96, 96, palette::kGroundDark);
    Place(options.object, x, y);
    AddSprite(options.object, "Icon", "button_settings", 56, 56);
}

// A clipping, scrolling view of `width` x `height` around its centre, with its content
// object (returned) inside.
engine::SceneObject& AddScrollView(engine::SceneObject& parent, const std::string& name,
                                   float width, float height) {
    engine::SceneObject& view = parent.CreateChild(name);
    auto& panel = view.AddComponent<toolkit::Panel>();
    panel.SetClipping(toolkit::Clipping::SoftClip);
    panel.SetBaseClipRegion({0, 0, width, height});
    panel.SetDepth(1);
    view.AddComponent<toolkit::ScrollView>().movement = toolkit::ScrollView::Movement::Vertical;
    return view;
}

// A fade into the ground over the bottom edge of a scrolling view of `width` x `height` centred
// at (x, y) in `parent`, so that a cut line reads as "more below". It sits outside the view,
// which moves as it scrolls, and paints above it; it takes no taps.
void AddEdgeFade(engine::SceneObject& parent, float x, float y, float width, float height) {
    engine::SceneObject& fade = parent.CreateChild("Fade");
    fade.AddComponent<toolkit::Panel>().SetDepth(2);
    constexpr float kFade = 56;
    AddSprite(fade, "Bottom", "fade_edge", width, kFade, palette::kGround);
    Place(fade, x, y - height / 2 + kFade / 2);
}

}  // namespace

void BuildListEntry(engine::SceneObject& entry) {
    // Lists tint their entries by kind; an untinted entry keeps this soft lavender.
    ButtonParts row = AddButton(entry, "Row", "entry_frame", 640, 104, palette::kEntry,
                                toolkit::SpriteType::Sliced);
    (void)row;
    // The rows take their kind's light colour, so their text is ink.
    LabelStyle title = LabelStyle::Ink(kBodySize);
    title.alignment = toolkit::TextAlignment::Left;
    title.pivot = toolkit::Pivot::Left;
    Place(AddLabel(entry, "LabelTitle", 430, 60, "", title).Owner(), -290, 0);
    LabelStyle time = LabelStyle::Ink(kSmallSize + 2);
    time.alignment = toolkit::TextAlignment::Right;
    time.pivot = toolkit::Pivot::Right;
    Place(AddLabel(entry, "LabelTime", 120, 50, "", time).Owner(), 290, 0);
    auto& bonus = AddSprite(entry, "IconBonus", "bonus_icon", 56, 56);
    Place(bonus.Owner(), 170, 0);
    bonus.Owner().SetActive(false);
    // Shown on the next-games entry of the game that is playing.
    auto& playing = AddSprite(entry, "IconPlaying", "now_playing", 44, 44, palette::kInk);
    Place(playing.Owner(), 195, 0);
    playing.Owner().SetActive(false);
}

namespace {

void BuildWelcome(engine::SceneObject& ui) {
    engine::SceneObject& welcome = ui.CreateChild("Welcome");
    Place(AddSprite(welcome, "Logo", "logo", 240, 240).Owner(), 0, 360);
    engine::SceneObject& view = AddScrollView(welcome, "TextView", 620, 420);
    Place(view, 0, 20);
    LabelStyle text;
    text.overflow = toolkit::Overflow::ResizeHeight;
    text.pivot = toolkit::Pivot::Top;
    Place(AddLabel(view, "Text", 600, 400, "menuWelcome.labelText", text).Owner(), 0, 210);
    ButtonParts start = AddButton(welcome, "ButtonStart", "card_frame", 420, 110, palette::kAccent,
                                  toolkit::SpriteType::Sliced);
    Place(start.object, 0, -330);
    const LabelStyle label = LabelStyle::Ink(kHeadingSize);
    AddLabel(start.object, "Label", 380, 70, "menuWelcome.buttonStart", label);
}

void BuildSelection(engine::SceneObject& ui) {
    engine::SceneObject& selection = ui.CreateChild("Selection");
    engine::SceneObject& header = AddHeader(selection, "");
    // The kind's icon leads the title; the settings sit at the top right, where the play
    // screen has its heart.
    header.Find("Title")->GetComponent<toolkit::Label>()->SetSize(340, 64);
    Place(AddSprite(header, "Icon", "type_gumption_icon_01", 72, 72).Owner(), -195, 0);
    AddOptionsButton(header, 290, 0);
    LabelStyle count;
    count.size = kSmallSize;
    count.color = engine::Color{1, 1, 1, 0.85f};
    Place(AddLabel(header, "Count", 300, 36, "", count).Owner(), 0, -44);

    // The list fills the screen below the header, whatever its shape: ScreenLayout gives it
    // its height.
    const float listHeight = 600;
    engine::SceneObject& list = selection.CreateChild("List");
    AnchorTo(list, toolkit::Anchor::Side::Top);
    engine::SceneObject& view = AddScrollView(list, "View", 680, listHeight);
    AddEdgeFade(list, 0, 0, 680, listHeight);
    auto& grid = view.CreateChild("Grid").AddComponent<toolkit::Grid>();
    grid.arrangement = toolkit::Grid::Arrangement::Vertical;
    grid.cellWidth = 660;
    grid.cellHeight = 118;
    grid.maxPerLine = 0;
    grid.pivot = toolkit::Pivot::Top;
    Place(grid.Owner(), 0, listHeight / 2 - 10);
    LabelStyle empty;
    empty.size = kBodySize;
    empty.overflow = toolkit::Overflow::ShrinkContent;
    auto& emptyLabel =
        AddLabel(list, "LabelEmpty", 600, 200, "menuSelection.labelEmptyFavorites", empty);
    emptyLabel.Owner().SetActive(false);
}

void BuildPlay(engine::SceneObject& ui) {
    engine::SceneObject& play = ui.CreateChild("Play");
    engine::SceneObject& header = AddHeader(play, "");
    ButtonParts fav = AddButton(header, "ButtonFavorite", "fav-icon0", 88, 88, palette::kWhite);
    Place(fav.object, 290, 0);

    // The text fills what the header and the player leave. The anchor sits on a plain parent:
    // a scroll view moves its own object as it scrolls, and an anchor there would put it back
    // every frame while the window kept its scrolled offset.
    // ScreenLayout gives it its height.
    const float textHeight = 400;
    engine::SceneObject& textFrame = play.CreateChild("TextView");
    AnchorTo(textFrame, toolkit::Anchor::Side::Top);
    engine::SceneObject& text = AddScrollView(textFrame, "View", 660, textHeight);
    AddEdgeFade(textFrame, 0, 0, 660, textHeight);
    LabelStyle body;
    body.size = kBodySize;
    body.alignment = toolkit::TextAlignment::Left;
    body.overflow = toolkit::Overflow::ResizeHeight;
    body.pivot = toolkit::Pivot::Top;
    body.shadow = false;
    Place(AddLabel(text, "Text", 620, 600, "", body).Owner(), 0, textHeight / 2 - 10);

    engine::SceneObject& nextFrame = play.CreateChild("NextView");
    AnchorTo(nextFrame, toolkit::Anchor::Side::Top);
    engine::SceneObject& next = AddScrollView(nextFrame, "View", 680, textHeight);
    AddEdgeFade(nextFrame, 0, 0, 680, textHeight);
    auto& grid = next.CreateChild("Grid").AddComponent<toolkit::Grid>();
    grid.arrangement = toolkit::Grid::Arrangement::Vertical;
    grid.cellWidth = 660;
    grid.cellHeight = 118;
    grid.pivot = toolkit::Pivot::Top;
    Place(grid.Owner(), 0, textHeight / 2 - 10);
    nextFrame.SetActive(false);

    engine::SceneObject& player = play.CreateChild("Player");
    AnchorTo(player, toolkit::Anchor::Side::Bottom, 0, 230);
    ButtonParts button =
        AddButton(player, "ButtonPlay", "button_play_01", 168, 168, palette::kWhite);
    Place(button.object, 0, 40);
    engine::SceneObject& slider = player.CreateChild("Slider");
    Place(slider, 0, -90);
    auto& track = AddSprite(slider, "Track", "slider_track", 560, 20, engine::Color{1, 1, 1, 0.35f},
                            toolkit::SpriteType::Sliced);
    (void)track;
    auto& touch = slider.AddComponent<toolkit::Widget>();
    touch.SetSize(600, 88);
    touch.SetHitTarget(true);
    auto& bar = slider.AddComponent<toolkit::Slider>();
    auto& fill = AddSprite(slider, "Fill", "slider_track", 560, 20, palette::kAccent,
                           toolkit::SpriteType::Sliced);
    bar.SetForeground(&fill);
    auto& thumb = AddSprite(slider, "Thumb", "slider_thumb", 48, 48);
    bar.SetThumb(&thumb.Owner());
    LabelStyle time;
    time.size = kSmallSize;
    Place(AddLabel(player, "TimeLabel", 300, 40, "", time).Owner(), 0, -140);
    ButtonParts more =
        AddButton(player, "ButtonNextGames", "button_round", 96, 96, palette::kGroundDark);
    Place(more.object, 250, 40);
    AddSprite(more.object, "Icon", "button_next_games", 56, 56);
    // The settings mirror the next-games control, beside the play button.
    AddOptionsButton(player, -250, 40);
}

void BuildCredits(engine::SceneObject& ui) {
    engine::SceneObject& credits = ui.CreateChild("Credits");
    AddHeader(credits, "menuCredits.labelTitle");
    // Sized and placed for the screen's height by ScreenLayout.
    AddSprite(credits, "Logo", "logo", 220, 220);
    LabelStyle text;
    text.size = kBodySize;
    AddLabel(credits, "Text", 620, 420, "menuCredits.labelText", text);
    ButtonParts web = AddButton(credits, "ButtonWeb", "card_frame", 420, 100, palette::kEducation,
                                toolkit::SpriteType::Sliced);
    Place(web.object, 0, -330);
    const LabelStyle label = LabelStyle::Ink(kBodySize + 2);
    AddLabel(web.object, "Label", 380, 60, "menuCredits.buttonWeb", label);
}

void BuildSettings(engine::SceneObject& ui) {
    engine::SceneObject& settings = ui.CreateChild("Settings");
    settings.AddComponent<toolkit::Panel>().SetDepth(10);
    // A dimmed cover that also keeps taps off the screen below.
    auto& cover =
        AddSprite(settings, "Cover", "white", 6000, 6000, engine::Color{0.1f, 0.07f, 0.2f, 0.55f});
    cover.SetHitTarget(true);
    auto& box = AddSprite(settings, "Box", "panel_frame", 620, 700, palette::kGroundDark,
                          toolkit::SpriteType::Sliced);
    Place(box.Owner(), 0, 20);
    LabelStyle title;
    title.size = kHeadingSize;
    Place(AddLabel(settings, "Title", 520, 64, "menuSettings.labelTitle", title).Owner(), 0, 310);
    ButtonParts close =
        AddButton(settings, "ButtonClose", "button_round", 80, 80, palette::kGround);
    Place(close.object, 250, 320);
    AddSprite(close.object, "Icon", "button_close", 44, 44);

    LabelStyle small;
    small.size = kSmallSize;
    small.color = engine::Color{1, 1, 1, 0.85f};
    Place(AddLabel(settings, "LanguageTitle", 520, 40, "menuSettings.labelLanguage", small).Owner(),
          0, 215);
    const char* languages[][3] = {
        {"ButtonLanguageEN", "flag_english", "menuSettings.languageEnglish"},
        {"ButtonLanguageLV", "flag_latvian", "menuSettings.languageLatvian"},
        {"ButtonLanguageRU", "flag_russian", "menuSettings.languageRussian"}};
    for (int i = 0; i < 3; ++i) {
        ButtonParts language = AddButton(settings, languages[i][0], "card_frame", 170, 150,
                                         palette::kGround, toolkit::SpriteType::Sliced);
        Place(language.object, (i - 1) * 185.0f, 110);
        Place(AddSprite(language.object, "Flag", languages[i][1], 96, 60).Owner(), 0, 22);
        LabelStyle name;
        name.size = kSmallSize;
        Place(AddLabel(language.object, "Label", 150, 40, languages[i][2], name).Owner(), 0, -42);
    }
    const char* switches[][3] = {{"ButtonSound", "button_sound_icon_01", ""},
                                 {"ButtonMusic", "music_icon_01", ""}};
    for (int i = 0; i < 2; ++i) {
        ButtonParts item = AddButton(settings, switches[i][0], "card_frame", 540, 110,
                                     palette::kGround, toolkit::SpriteType::Sliced);
        Place(item.object, 0, -60.0f - i * 130.0f);
        Place(AddSprite(item.object, "Icon", switches[i][1], 72, 72).Owner(), -210, 0);
        LabelStyle label;
        label.size = kBodySize;
        label.alignment = toolkit::TextAlignment::Left;
        label.pivot = toolkit::Pivot::Left;
        Place(AddLabel(item.object, "Label", 300, 60, "", label).Owner(), -150, 0);
        // The toggle at the row's end, so that the row reads as a switch.
        engine::SceneObject& toggle = item.object.CreateChild("Switch");
        Place(toggle, 200, 0);
        AddSprite(toggle, "Track", "slider_track", 92, 44, palette::kAccent,
                  toolkit::SpriteType::Sliced);
        AddSprite(toggle, "Knob", "slider_thumb", 40, 40).SetDepth(1);
    }
}

}  // namespace

void RegisterTemplates() {
    engine::Resources::RegisterTemplate("ui/SelectionEntry", BuildListEntry);
}

std::unique_ptr<engine::SceneObject> BuildInterface() {
    auto root = std::make_unique<engine::SceneObject>("UI");
    auto& uiRoot = root->AddComponent<toolkit::Root>();
    root->AddComponent<toolkit::UiCamera>();
    // The ground: large enough for any screen shape, the tallest phones (9:21) and the widest.
    AddSprite(*root, "Background", "white", 6000, 6000, palette::kGround).SetDepth(-100);
    AddPattern(*root, "background_pattern", 256, 2600, 2000, engine::Color{1, 1, 1, 0.6f});
    RegisterTemplates();
    BuildStart(*root);
    BuildWelcome(*root);
    BuildMainMenu(*root);
    BuildSelection(*root);
    BuildPlay(*root);
    BuildCredits(*root);
    BuildSettings(*root);
    if (UIGalleryScreen::openAtStart) {
        BuildGallery(*root);  // else built when first opened
    }
    BuildGuiTemplates(*root);
    // The screens follow every new size, rotation and safe area: the watcher notices, the
    // layout sizes the root and fits the screens, the anchors move in from the edges.
    auto& layout = root->AddComponent<ScreenLayout>();
    layout.uiRoot = &uiRoot;
    engine::SceneObject& menu = *root->Find("MainMenu");
    layout.uiOptimizedAnchor = menu.Find("Cards")->GetComponent<UIOptimizedAnchor>();
    layout.uiOptimizedAnchorBottom = menu.Find("Footer")->GetComponent<UIOptimizedAnchor>();
    root->AddComponent<ScreenManager>();
    return root;
}

}  // namespace scene
