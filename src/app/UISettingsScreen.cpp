#include "app/UISettingsScreen.h"

#include <string>

#include "app/Session.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ButtonColor.h"
#include "toolkit/LocalizationTable.h"

void UISettingsScreen::Show(bool show) {
    Owner().SetActive(show);
    UpdateLanguageButtonsState();
}

void UISettingsScreen::UpdateLanguageButtonsState() {
    const std::string current = toolkit::LocalizationTable::Language();
    const auto paint = [&current](toolkit::ButtonColor* button, engine::SystemLanguage language) {
        if (button) {
            button->SetDefaultColor(current == engine::SystemLanguageName(language)
                                        ? kCurrentLanguageColor
                                        : kOtherLanguageColor);
        }
    };
    paint(buttonSetLanguageEN.Get(), engine::SystemLanguage::English);
    paint(buttonSetLanguageLV.Get(), engine::SystemLanguage::Latvian);
    paint(buttonSetLanguageRU.Get(), engine::SystemLanguage::Russian);
}

void UISettingsScreen::ChooseLanguage(engine::SystemLanguage language, const char* logLine) {
    engine::Log::Info(logLine, Name());
    if (!Config::SetLanguage(language)) {
        return;
    }
    UpdateLanguageButtonsState();
    Session::OnSettingsLanguageChanged();
}

void UISettingsScreen::OnBtnClickLanguageEN() {
    ChooseLanguage(engine::SystemLanguage::English, "Press OnBtnClickLanguageEN!");
}

void UISettingsScreen::OnBtnClickLanguageLV() {
    ChooseLanguage(engine::SystemLanguage::Latvian, "Press OnBtnClickLanguageLV!");
}

void UISettingsScreen::OnBtnClickLanguageRU() {
    ChooseLanguage(engine::SystemLanguage::Russian, "Press OnBtnClickLanguageRU!");
}

void UISettingsScreen::OnBtnClickClose() {
    engine::Log::Info("UISettingsScreen.Close()", Name());
    Owner().SetActive(false);
}
