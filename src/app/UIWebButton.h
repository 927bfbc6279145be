// UIWebButton: a button that opens a web address in the device's browser.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Button;
}

class UIWebButton : public engine::Component {
public:
    engine::Ref<toolkit::Button> button;
    std::string url;

    void OpenURL();

    void Start() override;
};
