// UICreditsMenu: the credits screen; the main controller shows and hides it.
#pragma once

#include "engine/Component.h"

class UICreditsMenu : public engine::Component {
public:
    void Show(bool show);
};
