// UIWelcomeMenu: the welcome screen, a text about the app in a scroll view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Label;
class ScrollView;
}  // namespace toolkit

class UIWelcomeMenu : public engine::Component {
public:
    engine::Ref<toolkit::Label> labelText;
    engine::Ref<toolkit::ScrollView> uiScrollViewText;

    // Shown, the text is the welcome text and the view starts at its top.
    void Show(bool show);
};
