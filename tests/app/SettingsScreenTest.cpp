// The settings screen's language buttons: the current language highlighted, a tap switching
// the language and telling the app once per tap.
#include <gtest/gtest.h>

#include "app/ScreensFixture.h"
#include "app/Session.h"
#include "catalogue/Config.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Sprite.h"

namespace screens_test {
namespace {

using toolkit::LocalizationTable;

class SettingsScreenTest : public ScreensFixture {
protected:
    // Which buttons are highlighted: "EN", "LV", "RU" in that order.
    std::string Highlighted() const {
        std::string out;
        const std::pair<const char*, const Ref<toolkit::Button>*> buttons[] = {
            {"EN", &languageEN}, {"LV", &languageLV}, {"RU", &languageRU}};
        for (const auto& [name, button] : buttons) {
            const engine::Color color = (*button)->DefaultColor();
            if (color == UISettingsScreen::kCurrentLanguageColor) {
                out += name;
            } else if (color != UISettingsScreen::kOtherLanguageColor) {
                out += "?";
            }
        }
        return out;
    }
};

TEST_F(SettingsScreenTest, HighlightsTheCurrentLanguageWhenShownAndWhenHidden) {
    engine::PreferenceStore::SetString("Language", "Latvian");
    Build();
    ToMainMenu();
    Click(options);
    EXPECT_EQ(Highlighted(), "LV");
    EXPECT_EQ(UISettingsScreen::kCurrentLanguageColor, engine::Color::FromBytes(252, 197, 56));
    EXPECT_EQ(UISettingsScreen::kOtherLanguageColor, engine::Color::FromBytes(83, 73, 151));

    // Changed elsewhere, the colours follow the next time the controller hides the screen
    // (its cover keeps taps off the screens below, so the controller is called directly).
    Config::SetLanguage(engine::SystemLanguage::Russian);
    main->OnBtnClickCredits();
    EXPECT_EQ(Highlighted(), "RU");
}

TEST_F(SettingsScreenTest, ATapSwitchesTheLanguageAndTellsTheAppEveryTime) {
    int changes = 0;
    std::string languageWhenTold;
    Build();
    Session::onSettingsLanguageChanged().Add([&] {
        ++changes;
        languageWhenTold = LocalizationTable::Language();
    });
    ToMainMenu();
    Click(options);
    EXPECT_EQ(Highlighted(), "EN");
    const struct {
        Ref<toolkit::Button>* button;
        const char* language;
        const char* highlighted;
        const char* log;
        int changes;
    } taps[] = {
        {&languageRU, "Russian", "RU", "Press OnBtnClickLanguageRU!", 1},
        {&languageRU, "Russian", "RU", "Press OnBtnClickLanguageRU!", 2},  // the same: told again
        {&languageLV, "Latvian", "LV", "Press OnBtnClickLanguageLV!", 3},
        {&languageEN, "English", "EN", "Press OnBtnClickLanguageEN!", 4},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.log);
        Click(*tap.button);
        EXPECT_EQ(LocalizationTable::Language(), tap.language);
        EXPECT_EQ(engine::PreferenceStore::GetString("Language"), tap.language);
        EXPECT_EQ(languageWhenTold, tap.language);
        EXPECT_EQ(changes, tap.changes);
        EXPECT_EQ(Highlighted(), tap.highlighted);
        EXPECT_TRUE(world.Log().Has(tap.log));
    }
    EXPECT_EQ(VisibleScreens(), (std::vector<std::string>{"MainMenu", "Settings"}));
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// The sound and voice rows read as switches: a tap moves the knob and dims the track.
TEST_F(SettingsScreenTest, TheSwitchRowsShowTheirStateAsAToggle) {
    Build();
    ToMainMenu();
    Click(options);
    for (const char* row : {"ButtonSound", "ButtonMusic"}) {
        SCOPED_TRACE(row);
        const std::string base = std::string("UI/Settings/") + row;
        engine::SceneObject* knob = world.Find(base + "/Switch/Knob");
        engine::SceneObject* track = world.Find(base + "/Switch/Track");
        ASSERT_TRUE(knob && track);
        const auto knobX = [&] { return knob->GetTransform().LocalPosition().x; };
        EXPECT_GT(knobX(), 0) << "on: the knob sits right";
        const engine::Color on = track->GetComponent<toolkit::Sprite>()->GetColor();
        Click(world.Find(base)->GetComponentInChildren<toolkit::Button>());
        world.Step();
        EXPECT_LT(knobX(), 0) << "off: the knob sits left";
        EXPECT_LT(track->GetComponent<toolkit::Sprite>()->GetColor().a, on.a)
            << "and the track dims";
        Click(world.Find(base)->GetComponentInChildren<toolkit::Button>());
        world.Step();
        EXPECT_GT(knobX(), 0);
    }
}

}  // namespace
}  // namespace screens_test
