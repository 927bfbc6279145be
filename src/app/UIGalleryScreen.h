// UIGalleryScreen: the maintainers' gallery of every text effect and tween at work. It lies
// over whatever screen is beneath it (the credits, or the start when the app opens on it)
// and leaves it as it was: closing the gallery shows that screen again. It shows one page at
// a time; every tween of a page starts afresh when the page comes into view, so that a page
// looks the same at the same moment after it opened.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Label;
}

class UIGalleryScreen : public engine::Component {
public:
    // --gallery: the app opens on the gallery.
    static bool openAtStart;

    // The pages, in order, with the title each shows in the header.
    struct Page {
        engine::Ref<engine::SceneObject> object;
        std::string title;
    };
    std::vector<Page> pages;
    engine::Ref<toolkit::Label> pageTitle;
    engine::Ref<toolkit::Label> pageNumber;

    bool Shown() const { return Owner().ActiveSelf(); }
    // Opening starts on the first page.
    void Show(bool show);
    int CurrentPage() const { return page_; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // Shows page `index` (wrapping around at either end) and starts its tweens.
    void ShowPage(int index);
    void NextPage() { ShowPage(page_ + 1); }
    void PreviousPage() { ShowPage(page_ - 1); }

    void Awake() override;

private:
    int page_ = 0;
};
