/*
 * Runs the settings screen's language choice. A language button goes through ChooseLanguage, which
 * stores the language, repaints the three buttons and then tells the rest of the app through
 * Session. The highlight is worked out from the localization table each time, so this screen keeps
 * no copy of the current language.
 */
#include "app/UISettingsScreen.h"

#include <string>

#include "app/ScreenFade.h"
#include "app/Session.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ButtonColor.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"

void UISettingsScreen::Show(bool show) {
    // Read before SetActive changes the flag, so the pop-in plays only when the screen was hidden.
    const bool opening = show && !Owner().ActiveSelf();
    Owner().SetActive(show);
    if (opening) {
        ScreenFade::PopIn(Owner());
    }
    UpdateLanguageButtonsState();
}

void UISettingsScreen::UpdateLanguageButtonsState() {
    const std::string current = toolkit::LocalizationTable::Language();
    // Capturing current by reference is enough, since paint is used only inside this function.
    const auto paint = [&current](toolkit::ButtonColor* button, engine::SystemLanguage language) {
        if (button) {
            const bool chosen = current == engine::SystemLanguageName(language);
            button->SetDefaultColor(chosen ? kCurrentLanguageColor : kOtherLanguageColor);
            // White does not stand out on the light colour of the chosen language: its name
            // (beside the button's face) turns ink.
            engine::SceneObject* parent = button->Owner().Parent();
            // The label is a sibling of the button's object, so it is looked up from the parent;
            // without a parent or a label only the button changes colour.
            engine::SceneObject* name = parent ? parent->Find("Label") : nullptr;
            if (auto* label = name ? name->GetComponent<toolkit::Label>() : nullptr) {
                label->SetColor(chosen ? kCurrentLanguageTextColor : engine::Color::White());
                label->SetEffect(chosen ? toolkit::LabelEffect::None
                                        : toolkit::LabelEffect::Shadow);
            }
        }
    };
    paint(buttonSetLanguageEN.Get(), engine::SystemLanguage::English);
    paint(buttonSetLanguageLV.Get(), engine::SystemLanguage::Latvian);
    paint(buttonSetLanguageRU.Get(), engine::SystemLanguage::Russian);
}

void UISettingsScreen::ChooseLanguage(engine::SystemLanguage language, const char* logLine) {
    engine::Log::Info(logLine, Name());
    // On failure nothing is repainted or announced, so the screens keep the language they have.
    if (!Config::SetLanguage(language)) {
        return;
    }
    UpdateLanguageButtonsState();
    // Comes after the language is set, because listeners such as the game lists rebuild themselves
    // from it.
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
    // Hides the screen without repainting the buttons; the next Show does that.
    Owner().SetActive(false);
}
