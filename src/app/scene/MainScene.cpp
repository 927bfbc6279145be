#include "app/scene/MainScene.h"

#include "app/scene/SceneKit.h"
#include "engine/Scene.h"
#include "toolkit/Anchor.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"

namespace scene {
namespace {

toolkit::Anchor& AnchorTo(engine::SceneObject& object, toolkit::Anchor::Side side, float x,
                          float y) {
    auto& anchor = object.AddComponent<toolkit::Anchor>();
    anchor.side = side;
    anchor.pixelOffset = {x, y};
    return anchor;
}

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
    Place(AddLabel(start, "Tagline", 600, 90, "menuStart.tagline", tagline).Owner(), 0, -180);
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

    engine::SceneObject& cards = menu.CreateChild("Cards");
    Place(cards, 0, -10);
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
        ButtonParts card = AddButton(cards, kind.name, "card_frame", 310, 310, kind.color,
                                     toolkit::SpriteType::Sliced);
        Place(card.object, i % 2 == 0 ? -165.0f : 165.0f, i < 2 ? 165.0f : -165.0f);
        Place(AddSprite(card.object, "Icon", kind.icon, 150, 150).Owner(), 0, 45);
        LabelStyle label;
        label.size = 38;
        Place(AddLabel(card.object, "Title", 280, 56, kind.titleKey, label).Owner(), 0, -85);
        if (i == 3) {
            LabelStyle count;
            count.size = kSmallSize;
            count.color = engine::Color{1, 1, 1, 0.9f};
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

}  // namespace

engine::SceneObject& BuildInterface(engine::Scene& sceneToFill) {
    auto root = std::make_unique<engine::SceneObject>("UI");
    root->AddComponent<toolkit::Root>();
    root->AddComponent<toolkit::UiCamera>();
    // The ground: large enough for any screen shape.
    AddSprite(*root, "Background", "white", 6000, 6000, palette::kGround).SetDepth(-100);
    AddPattern(*root, "background_pattern", 256, 2600, 1500, engine::Color{1, 1, 1, 0.6f});
    BuildStart(*root);
    BuildMainMenu(*root);
    return sceneToFill.AddRoot(std::move(root));
}

}  // namespace scene
