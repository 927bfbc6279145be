// UIScrollViewControlable: a scroll view that arrow buttons step through: ScrollUp brings
// `scrollDelta` units more of the content's start into view, ScrollDown as much of its end.
// Otherwise an ordinary scroll view.
#pragma once

#include "toolkit/ScrollView.h"

class UIScrollViewControlable : public toolkit::ScrollView {
public:
    float scrollDelta = 0;

    void ScrollUp() { Scroll(scrollDelta); }
    void ScrollDown() { Scroll(-scrollDelta); }
};
