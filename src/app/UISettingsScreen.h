// UISettingsScreen: the interface language (three buttons, the current one highlighted) and
// the sound and music switches, shown over the current screen.
#pragma once

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"

namespace toolkit {
class ButtonColor;
}

class UISettingsScreen : public engine::Component {
public:
    static constexpr engine::Color kCurrentLanguageColor = engine::Color::FromBytes(252, 197, 56);
    static constexpr engine::Color kOtherLanguageColor = engine::Color::FromBytes(83, 73, 151);
    static constexpr engine::Color kCurrentLanguageTextColor = engine::Color::FromBytes(34, 28, 66);

    engine::Ref<toolkit::ButtonColor> buttonSetLanguageEN;
    engine::Ref<toolkit::ButtonColor> buttonSetLanguageLV;
    engine::Ref<toolkit::ButtonColor> buttonSetLanguageRU;

    // Shows or hides the screen; either way the language buttons follow the language.
    void Show(bool show);
    void UpdateLanguageButtonsState();
    void OnBtnClickLanguageEN();
    void OnBtnClickLanguageLV();
    void OnBtnClickLanguageRU();
    void OnBtnClickClose();

private:
    void ChooseLanguage(engine::SystemLanguage language, const char* logLine);
};
