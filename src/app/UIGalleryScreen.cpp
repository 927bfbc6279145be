/*
 * Steps through a list of scene objects, keeping one active. Awake, Show and the next and previous
 * steps all go through ShowPage, which wraps the index, switches the objects, restarts the page's
 * tweens and rewrites the header. A page without an object still gets its title and number.
 */
#include "app/UIGalleryScreen.h"

#include "app/ScreenFade.h"
#include "engine/ResetRegistry.h"
#include "toolkit/Label.h"
#include "toolkit/Tweener.h"

bool UIGalleryScreen::openAtStart = false;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::App, "UIGalleryScreen",
                                 [] { UIGalleryScreen::openAtStart = false; });

}  // namespace

void UIGalleryScreen::Awake() {
    ShowPage(page_);
}

void UIGalleryScreen::Show(bool show) {
    // Must be read before SetActive, which would make every opening look like a repeat.
    const bool opening = show && !Owner().ActiveSelf();
    Owner().SetActive(show);
    if (opening) {
        ShowPage(0);
        ScreenFade::In(Owner());
    }
}

void UIGalleryScreen::ShowPage(int index) {
    const int count = PageCount();
    // Also keeps the remainder below from dividing by zero.
    if (count == 0) {
        return;
    }
    // In C++ -1 % 5 is -1, so count is added and the remainder taken again: with 5 pages, -1 gives
    // 4 and 5 gives 0.
    page_ = ((index % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        if (pages[i].object) {
            pages[i].object->SetActive(i == page_);
        }
    }
    const Page& page = pages[page_];
    if (page.object) {
        // Forward from the start, whichever way a ping-pong was going when the page was left.
        for (toolkit::Tweener* tween : page.object->GetComponentsInChildren<toolkit::Tweener>()) {
            tween->PlayForward();
            tween->ResetToBeginning();
        }
    }
    if (pageTitle) {
        pageTitle->SetText(page.title);
    }
    if (pageNumber) {
        pageNumber->SetText(std::to_string(page_ + 1) + " / " + std::to_string(count));
    }
}
