#include "app/scene/MoreGamesScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/HouseAdsManager.h"
#include "ads/MoreGameContent.h"
#include "ads/MoreGamesBanner.h"
#include "ads/MoreGamesButton.h"
#include "ads/MoreGamesManager.h"
#include "app/scene/SceneKit.h"
#include "engine/Log.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Anchor.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"
#include "toolkit/canvas/ScrollArea.h"
#include "toolkit/canvas/Text.h"

namespace scene {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace canvas = toolkit::canvas;

constexpr float kPad = 20;
constexpr float kHeader = 104;
constexpr float kCloseTarget = 88;
constexpr float kRowHeight = 124;
constexpr float kRowGap = 12;
// The featured banner's strip under its picture: icon, name and install button.
constexpr float kStrip = 132;
// The shape of a banner picture as the maker draws them, until one has come.
constexpr float kPictureShape = 640.0f / 300.0f;

const engine::Color kCover = engine::Color::FromBytes(24, 18, 56, 235);
const engine::Color kIconGround{1, 1, 1, 0.14f};

// A sprite drawn in nine parts: the corners keep their shape, the edges and the middle
// stretch, so that one rounded frame serves panels, rows and pill buttons of any size.
class SlicedImage : public canvas::Image {
public:
    // The border in the sprite's pixels (0: the atlas's own), and the canvas units one of
    // those pixels takes.
    float border = 0;
    float unitsPerPixel = 0.5f;

    void Fill(const canvas::Rect& rect, std::vector<canvas::Quad>& quads) override {
        const toolkit::SpriteFrame* frame =
            atlas && atlas->GetImage() && !spriteName.empty() ? atlas->Find(spriteName) : nullptr;
        if (!frame || rect.width <= 0 || rect.height <= 0) {
            canvas::Image::Fill(rect, quads);
            return;
        }
        const float w = static_cast<float>(atlas->GetImage()->Width());
        const float h = static_cast<float>(atlas->GetImage()->Height());
        const float left = border > 0 ? border : static_cast<float>(frame->borderLeft);
        const float right = border > 0 ? border : static_cast<float>(frame->borderRight);
        const float top = border > 0 ? border : static_cast<float>(frame->borderTop);
        const float bottom = border > 0 ? border : static_cast<float>(frame->borderBottom);
        // Borders never take more than the box has.
        const float fit =
            std::min({1.0f, rect.width / std::max(1.0f, (left + right) * unitsPerPixel),
                      rect.height / std::max(1.0f, (top + bottom) * unitsPerPixel)});
        const float k = unitsPerPixel * fit;
        const float xs[4] = {rect.x, rect.x + left * k, rect.x + rect.width - right * k,
                             rect.x + rect.width};
        const float ys[4] = {rect.y, rect.y + bottom * k, rect.y + rect.height - top * k,
                             rect.y + rect.height};
        const float fx = static_cast<float>(frame->x), fy = static_cast<float>(frame->y);
        const float fw = static_cast<float>(frame->width), fh = static_cast<float>(frame->height);
        const float us[4] = {fx / w, (fx + left) / w, (fx + fw - right) / w, (fx + fw) / w};
        // v counts from the picture's top; ys from the bottom.
        const float vs[4] = {(fy + fh) / h, (fy + fh - bottom) / h, (fy + top) / h, fy / h};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const float qw = xs[i + 1] - xs[i];
                const float qh = ys[j + 1] - ys[j];
                if (qw > 0 && qh > 0) {
                    quads.push_back(
                        {{xs[i], ys[j], qw, qh}, us[i], vs[j], us[i + 1], vs[j + 1], color});
                }
            }
        }
    }
};

// Keeps a canvas text showing its key's text in the current language, unless something else
// (the list's own install text) has written over it.
class TextKey : public engine::Component {
public:
    std::string key;

    void OnActivated() override {
        changed_ = toolkit::LocalizationTable::OnLocalize().Connect([this] { Refresh(); });
        Refresh();
    }
    void OnDeactivated() override { changed_.Disconnect(); }

private:
    void Refresh() {
        auto* text = GetComponent<canvas::Text>();
        if (!text || (!text->text.empty() && text->text != written_)) {
            return;
        }
        written_ = toolkit::LocalizationTable::Get(key);
        text->text = written_;
    }

    std::string written_;
    engine::ScopedConnection changed_;
};

// Lays out one orientation's pop-up, in one pass so that no frame shows it half done: the
// small banners stacked top-down in the content box, which becomes as tall as they are (so
// that its scroll area stops at the last one); on a wide screen the featured banner as tall as
// its picture's shape asks for its width; and the panel no taller than all that needs, in the
// middle of the screen, so that a short list is no card with a large empty end.
class PopupLayout : public engine::Component {
public:
    bool landscape = false;
    Ref<canvas::Box> panel;
    Ref<canvas::Box> card;
    Ref<canvas::Box> content;
    Ref<canvas::ScrollArea> area;
    Ref<canvas::Picture> picture;

    void OnActivated() override { Arrange(); }
    void PostUpdate() override { Arrange(); }

private:
    void Arrange() {
        const auto* popupCanvas = Owner().GetComponentInParent<canvas::Canvas>();
        if (!panel || !card || !content || !popupCanvas) {
            return;
        }
        float y = 0;
        for (std::size_t i = 0; i < content->Owner().ChildCount(); ++i) {
            SceneObject& child = content->Owner().Child(i);
            if (auto* row = child.GetComponent<canvas::Box>(); row && child.ActiveSelf()) {
                row->position.y = -y;
                y += kRowHeight + kRowGap;
            }
        }
        content->size.y = std::max(0.0f, y - kRowGap);

        const float room = popupCanvas->SafeRect().height - 2 * kPad;
        float above = kHeader + 300 + kStrip + 16;  // the tall pop-up's title and featured banner
        float beside = 0;
        if (landscape) {
            float shape = kPictureShape;
            if (picture && picture->GetPicture() && picture->GetPicture()->Height() > 0) {
                shape = static_cast<float>(picture->GetPicture()->Width()) /
                        static_cast<float>(picture->GetPicture()->Height());
            }
            const float fits = (card->CanvasRect().width - 24) / shape + kStrip + 12;
            card->size.y = std::max(0.0f, std::min(room - kHeader - kPad, fits));
            above = kHeader;
            beside = card->size.y;
        }
        const float needed = above + std::max(content->size.y, beside) + kPad;
        panel->size.y = -2 * kPad - std::max(0.0f, room - needed);
        if (area) {
            area->Clamp();
        }
    }
};

// The soft square behind an icon, shown only until the icon has come.
class IconGround : public engine::Component {
public:
    engine::Ref<canvas::Picture> icon;

    void PostUpdate() override {
        if (auto* ground = GetComponent<canvas::Image>()) {
            ground->color.a = icon && icon->GetPicture() ? 0 : kIconGround.a;
        }
    }
};

canvas::Box& AddBox(SceneObject& object) {
    return object.AddComponent<canvas::Box>();
}

// A box between fractions of its parent (`from`, `to`), `left` ... `top` units in from them.
canvas::Box& Span(SceneObject& object, Vector2 from, Vector2 to, float left, float bottom,
                  float right, float top) {
    canvas::Box& box = AddBox(object);
    box.anchorMin = from;
    box.anchorMax = to;
    box.pivot = {0.5f, 0.5f};
    box.size = {-(left + right), -(bottom + top)};
    box.position = {(left - right) / 2, (bottom - top) / 2};
    return box;
}

// A band across the top of its parent, `height` tall and `down` below its top edge.
canvas::Box& TopBand(SceneObject& object, float height, float down, float inset = 0) {
    canvas::Box& box = AddBox(object);
    box.anchorMin = {0, 1};
    box.anchorMax = {1, 1};
    box.pivot = {0.5f, 1};
    box.size = {-2 * inset, height};
    box.position = {0, -down};
    return box;
}

SlicedImage& AddSliced(SceneObject& object, const std::string& sprite, const engine::Color& color,
                       float unitsPerPixel, float border = 0) {
    auto& image = object.AddComponent<SlicedImage>();
    image.atlas = MainAtlas();
    image.spriteName = sprite;
    image.color = color;
    image.unitsPerPixel = unitsPerPixel;
    image.border = border;
    return image;
}

canvas::Text& AddText(SceneObject& object, int size, const engine::Color& color,
                      toolkit::TextAlignment alignment) {
    auto& text = object.AddComponent<canvas::Text>();
    text.fontSize = size;
    text.color = color;
    text.alignment = alignment;
    return text;
}

// A round close button: an 88-unit touch target with the app's round button drawn in it.
canvas::Button& AddCloseButton(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("ButtonClose");
    AddBox(object).PinTo({1, 1}, {kCloseTarget, kCloseTarget}, {-8, -8});
    auto& target = object.AddComponent<canvas::Image>();
    target.color = engine::Color{0, 0, 0, 0};
    target.takesTaps = true;
    SceneObject& round = object.CreateChild("Round");
    AddBox(round).PinTo({0.5f, 0.5f}, {68, 68});
    auto& roundImage = round.AddComponent<canvas::Image>();
    roundImage.atlas = MainAtlas();
    roundImage.spriteName = "button_round";
    roundImage.color = palette::kGroundDark;
    SceneObject& icon = round.CreateChild("Icon");
    AddBox(icon).PinTo({0.5f, 0.5f}, {38, 38});
    auto& iconImage = icon.AddComponent<canvas::Image>();
    iconImage.atlas = MainAtlas();
    iconImage.spriteName = "button_close";
    return object.AddComponent<canvas::Button>();
}

// The widgets of one banner in `strip`: the icon on the left, the name, and the install
// button on the right.
void AddBannerParts(SceneObject& strip, MoreGamesBanner& banner, float icon, float button,
                    int nameSize) {
    SceneObject& iconObject = strip.CreateChild("Icon");
    AddBox(iconObject).PinTo({0, 0.5f}, {icon, icon}, {16, 0});
    // A soft square where the icon will be, so that a row never looks empty while it loads.
    AddSliced(iconObject, "card_frame", kIconGround, icon / 512);
    SceneObject& iconPicture = iconObject.CreateChild("Picture");
    AddBox(iconPicture).Fill();
    auto& iconImage = iconPicture.AddComponent<canvas::Picture>();
    iconImage.keepShape = true;
    banner._iconImg = iconImage;
    iconObject.AddComponent<IconGround>().icon = iconImage;

    SceneObject& name = strip.CreateChild("Name");
    Span(name, {0, 0}, {1, 1}, 16 + icon + 20, 8, button + 16 + 20, 8);
    banner._nameField = AddText(name, nameSize, palette::kWhite, toolkit::TextAlignment::Left);

    SceneObject& install = strip.CreateChild("Install");
    AddBox(install).PinTo({1, 0.5f}, {button, 76}, {-16, 0});
    // A pill: the round sprite cut in half at its middle.
    banner._intallButtonImg =
        AddSliced(install, "button_round", palette::kAccent, 38.0f / 128, 128);
    banner._installButton = install.AddComponent<canvas::Button>();
    SceneObject& label = install.CreateChild("Label");
    AddBox(label).Fill(12);
    banner._installButtonText =
        AddText(label, kSmallSize + 4, palette::kInk, toolkit::TextAlignment::Center);
    label.AddComponent<TextKey>().key = "moreGames.install";
}

void BuildSmallBanner(SceneObject& root) {
    canvas::Box& box = TopBand(root, kRowHeight, 0);
    box.position = {0, 0};
    AddSliced(root, "entry_frame", palette::kGroundDark, 0.5f);
    auto& banner = root.AddComponent<MoreGamesBanner>();
    AddBannerParts(root, banner, 96, 210, kBodySize - 2);
}

// The featured banner in `card`: its picture on top, its strip below.
MoreGamesBanner& AddFeatured(SceneObject& card) {
    AddSliced(card, "panel_frame", palette::kGroundDark, 0.5f);
    auto& banner = card.AddComponent<MoreGamesBanner>();
    SceneObject& picture = card.CreateChild("Background");
    Span(picture, {0, 0}, {1, 1}, 12, kStrip, 12, 12);
    auto& background = picture.AddComponent<canvas::Picture>();
    background.keepShape = true;
    banner._backgroundImg = background;
    SceneObject& strip = card.CreateChild("Strip");
    canvas::Box& stripBox = AddBox(strip);
    stripBox.anchorMin = {0, 0};
    stripBox.anchorMax = {1, 0};
    stripBox.pivot = {0.5f, 0};
    stripBox.size = {0, kStrip};
    AddBannerParts(strip, banner, 104, 230, kBodySize + 2);
    return banner;
}

struct Container {
    SceneObject& object;
    MoreGameContent& layout;
    canvas::Button& close;
};

// One orientation's pop-up: the cover, the panel with its title and close button, the
// featured banner and the scrolling column; `landscape` puts the two side by side.
Container BuildContainer(SceneObject& parent, const char* name, bool landscape) {
    SceneObject& object = parent.CreateChild(name);
    object.SetActive(false);
    AddBox(object).Fill();
    auto& cover = object.AddComponent<canvas::Image>();
    cover.color = kCover;
    cover.takesTaps = true;

    SceneObject& panel = object.CreateChild("Panel");
    canvas::Box& panelBox = AddBox(panel);
    panelBox.Fill(kPad);
    panelBox.followsSafeArea = true;
    AddSliced(panel, "panel_frame", palette::kGround, 0.5f);

    SceneObject& title = panel.CreateChild("Title");
    TopBand(title, kHeader, 0, kCloseTarget + 16);
    AddText(title, kHeadingSize, palette::kWhite, toolkit::TextAlignment::Center);
    title.AddComponent<TextKey>().key = "moreGames.title";
    canvas::Button& close = AddCloseButton(panel);

    SceneObject& card = panel.CreateChild("Featured");
    SceneObject& list = panel.CreateChild("List");
    if (landscape) {
        canvas::Box& cardBox = AddBox(card);
        cardBox.anchorMin = {0, 1};
        cardBox.anchorMax = {0.5f, 1};
        cardBox.pivot = {0.5f, 1};
        cardBox.size = {-(kPad + kPad / 2), 0};
        cardBox.position = {(kPad - kPad / 2) / 2, -kHeader};
        Span(list, {0.5f, 0}, {1, 1}, kPad / 2, kPad, kPad, kHeader);
    } else {
        TopBand(card, 300 + kStrip, kHeader, kPad);
        Span(list, {0, 0}, {1, 1}, kPad, kPad, kPad, kHeader + 300 + kStrip + 16);
    }
    MoreGamesBanner& featured = AddFeatured(card);

    // The area takes the drags that start between rows too.
    auto& catcher = list.AddComponent<canvas::Image>();
    catcher.color = engine::Color{0, 0, 0, 0};
    catcher.takesTaps = true;
    auto& area = list.AddComponent<canvas::ScrollArea>();
    SceneObject& content = list.CreateChild("Content");
    canvas::Box& contentBox = TopBand(content, 0, 0);
    area.content = contentBox;
    auto& arrange = object.AddComponent<PopupLayout>();
    arrange.landscape = landscape;
    arrange.panel = panelBox;
    arrange.card = *card.GetComponent<canvas::Box>();
    arrange.content = contentBox;
    arrange.area = area;
    arrange.picture = featured._backgroundImg;

    auto& layout = object.AddComponent<MoreGameContent>();
    layout._smallGameTemplate.emplace("ui/MoreGamesSmallBanner", BuildSmallBanner);
    layout._smallGameContent = contentBox;
    layout._featuredBanner = featured;
    layout._scrollRect = area;
    return {object, layout, close};
}

}  // namespace

void BuildMoreGames(engine::Scene& scene, SceneObject& mainMenu) {
    if (!HouseAdsManager::server || !HouseAdsManager::Instance()) {
        return;  // no ad server in this run: no list to ask for
    }
    // Built inactive so that every setting is in place when the manager starts.
    SceneObject& root = scene.CreateRoot("MoreGames");
    root.SetActive(false);
    auto& popupCanvas = root.AddComponent<canvas::Canvas>();
    // As the house ads: 720 units across a tall screen, 960 up a wide one; over them.
    popupCanvas.referenceSize = {720, 960};
    popupCanvas.scaleMode = canvas::ScaleMode::Fit;
    popupCanvas.sortOrder = 20;
    auto& manager = root.AddComponent<MoreGamesManager>();
    const Container portrait = BuildContainer(root, "Portrait", false);
    const Container landscape = BuildContainer(root, "Landscape", true);
    manager._containerPortrait = portrait.object;
    manager._containerLandscape = landscape.object;
    manager._portraitLayout = portrait.layout;
    manager._landscapeLayout = landscape.layout;
    manager._closeButtons.emplace();
    manager._closeButtons->emplace_back(portrait.close);
    manager._closeButtons->emplace_back(landscape.close);
    // No button for the maker's page in the store: outside iOS it is a market:// search,
    // which only a phone with the Android store can open.
    manager._moreGamesButtons.emplace();

    // The main menu's button, beside the settings and the credits; shown once the pop-up can
    // open, so that it never sits there doing nothing.
    SceneObject* footer = mainMenu.Find("Footer");
    if (!footer) {
        engine::Log::Warning(
            "MoreGames: the main menu has no footer - the button goes on the menu");
        footer = &mainMenu;
    }
    ButtonParts button =
        AddButton(*footer, "ButtonMoreGames", "button_round", 112, 112, palette::kGroundDark);
    // Left of the two round buttons: on a tall screen the house-ad banner takes the corner on
    // their right. A wide screen has room for the row of three in the middle, under the cards.
    Place(button.object, -240, 0);
    AddSprite(button.object, "Icon", "button_next_games", 64, 64);
    button.button.Owner().AddComponent<MoreGamesButton>();
    button.object.SetActive(false);
    const Ref<SceneObject> buttonRef = button.object;
    const Ref<toolkit::Anchor> footerAnchor =
        footer->GetComponent<toolkit::Anchor>()
            ? Ref<toolkit::Anchor>(*footer->GetComponent<toolkit::Anchor>())
            : Ref<toolkit::Anchor>();
    manager.onReady.Add([buttonRef, footerAnchor] {
        if (!buttonRef) {
            return;
        }
        buttonRef->SetActive(true);
        const auto& facts = engine::Platform::Current().Facts();
        if (footerAnchor && facts.screenWidth >= facts.screenHeight) {
            footerAnchor->pixelOffset.x += 80;
        }
    });
    root.SetActive(true);
}

}  // namespace scene
