#include "app/scene/ScreenLayout.h"

#include <algorithm>

#include "app/scene/GalleryScene.h"
#include "app/scene/SceneKit.h"
#include "engine/core/SceneObject.h"
#include "gui/UIOptimizedAnchor.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Sprite.h"

namespace scene {
namespace {

// The height of the fade over a scrolling view's bottom edge.
constexpr float kFade = 56;
// The player's place above the bottom of a tall screen, as the play screen is built.
constexpr float kPlayerHeight = 230;

// A scrolling view (`frame`/View) of `height`, its fade and its content's top.
void FitScrollView(engine::SceneObject& frame, float height, const char* content) {
    engine::SceneObject* view = frame.Find("View");
    if (!view) {
        return;
    }
    if (auto* panel = view->GetComponent<toolkit::Panel>()) {
        toolkit::ClipRegion region = panel->BaseClipRegion();
        region.height = height;
        panel->SetBaseClipRegion(region);
    }
    if (engine::SceneObject* fade = frame.Find("Fade")) {
        Place(*fade, 0, -height / 2 + kFade / 2);
    }
    if (engine::SceneObject* top = view->Find(content)) {
        Place(*top, 0, height / 2 - 10);
    }
}

void LayOutMainMenu(engine::SceneObject& menu) {
    engine::SceneObject* cards = menu.Find("Cards");
    if (!cards) {
        return;
    }
    // Just above the middle of the safe area where there is room (a tall screen). On a wide
    // screen the room between the header (its bottom 160 below the safe top) and the footer
    // (its top 166 above the safe bottom) is about the cards' height: they fill it, an even
    // gap from each, and shrink where a notch leaves less.
    constexpr float kCardsSize = 600;
    constexpr float kGap = 16;
    const float above = SafeVirtualHeight() / 2 - 160 - kGap;
    const float below = SafeVirtualHeight() / 2 - 166 - kGap;
    const float cardsScale = std::min(1.0f, (above + below) / kCardsSize);
    const float half = kCardsSize / 2 * cardsScale;
    const float cardsY = std::clamp(15 * cardsScale, half - below, above - half);
    SetAnchorOffset(*cards, 0, cardsY);
    cards->GetTransform().SetLocalScale({cardsScale, cardsScale, 1});
}

void LayOutSelection(engine::SceneObject& selection) {
    engine::SceneObject* list = selection.Find("List");
    if (!list) {
        return;
    }
    // The list fills the screen below the header, whatever its shape.
    const float listHeight = SafeVirtualHeight() - 200;
    SetAnchorOffset(*list, 0, -(180 + listHeight / 2));
    FitScrollView(*list, listHeight, "Grid");
}

void LayOutPlay(engine::SceneObject& play) {
    // A tall screen stacks the text over the player. A wide one with room for two columns
    // puts the text at the left, as tall as the screen allows, and the player at the right,
    // in the middle of the height below the header: a single column there would leave most
    // of the screen empty and show a few lines of the text at a time.
    // The text's window is 660 wide and the player 600: side by side with a gap they take
    // about 1400. Each column's middle lies a quarter of the safe width from the safe area's,
    // at most 380.
    const float safeWidth = SafeVirtualWidth();
    const bool columns = safeWidth >= 1400;
    const float column = std::min(380.0f, safeWidth / 4);
    const float centre = columns ? SafeVirtualCentreX() : 0;
    const float textHeight = columns ? SafeVirtualHeight() - 180 - 40
                                     : std::max(200.0f, SafeVirtualHeight() - 180 - 420);
    for (const char* name : {"TextView", "NextView"}) {
        if (engine::SceneObject* frame = play.Find(name)) {
            SetAnchorOffset(*frame, columns ? centre - column : 0, -(170 + textHeight / 2));
            FitScrollView(*frame, textHeight, name == std::string("TextView") ? "Text" : "Grid");
        }
    }
    if (engine::SceneObject* player = play.Find("Player")) {
        // The player's parts reach from 160 below its middle (the time) to 124 above it (the
        // play button): in two columns that span sits in the middle of the room below the
        // header.
        SetAnchorOffset(*player, columns ? centre + column : 0,
                        columns ? (SafeVirtualHeight() - 170) / 2 + 18 : kPlayerHeight);
    }
}

void LayOutCredits(engine::SceneObject& credits) {
    // On a short (wide) screen the logo is smaller and sits between the header and the text,
    // clear of the title.
    const bool roomy = VirtualHeight() >= 1200;
    const float logo = roomy ? 220 : 150;
    if (engine::SceneObject* object = credits.Find("Logo")) {
        object->GetComponent<toolkit::Sprite>()->SetSize(logo, logo);
        Place(*object, 0, roomy ? 300 : VirtualHeight() / 2 - 180 - logo / 2 - 10);
    }
    if (engine::SceneObject* object = credits.Find("Text")) {
        object->GetComponent<toolkit::Label>()->SetSize(620, roomy ? 420 : 380);
        Place(*object, 0, roomy ? -20 : -40);
    }
}

}  // namespace

void ScreenLayout::LayOutScreens(engine::SceneObject& ui) {
    if (engine::SceneObject* menu = ui.Find("MainMenu")) {
        LayOutMainMenu(*menu);
    }
    if (engine::SceneObject* selection = ui.Find("Selection")) {
        LayOutSelection(*selection);
    }
    if (engine::SceneObject* play = ui.Find("Play")) {
        LayOutPlay(*play);
    }
    if (engine::SceneObject* credits = ui.Find("Credits")) {
        LayOutCredits(*credits);
    }
    if (engine::SceneObject* gallery = ui.Find("Gallery")) {
        LayOutGallery(*gallery);
    }
}

void ScreenLayout::OnResize() {
    UIRootWide::OnResize();
    const engine::Platform& platform = engine::Platform::Current();
    const toolkit::Root* root = uiRoot.Get();
    const Shape shape{platform.Facts().screenWidth, platform.Facts().screenHeight,
                      platform.SafeArea(), root ? root->VirtualSize() : engine::Vector2{}};
    if (shape == last_) {
        return;
    }
    last_ = shape;
    ++layouts_;
    LayOutScreens(Owner());
}

}  // namespace scene
