// UICreditsMenu: the credits screen; the main controller shows and hides it.
#pragma once

#include "engine/core/Component.h"

class UICreditsMenu : public engine::Component {
public:
    void Show(bool show);
};
