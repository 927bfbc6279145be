// The sound and music switches of the settings screen: every button of a kind shows the same
// state, the switches are stored, and the labels follow the interface language.
#include <gtest/gtest.h>

#include "app/ScreensFixture.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/LocalizationTable.h"

namespace screens_test {
namespace {

using engine::PreferenceStore;
using toolkit::LocalizationTable;

// Sets a second pair of switches beside the settings screen's own, so that a click on one pair can
// be checked on the other. The sprite helpers list the settings' button first and the other one
// second, and one comparison then shows whether the two agree.
class SoundButtonsTest : public ScreensFixture {
protected:
    // A second pair of switches, elsewhere in the app, without labels.
    Ref<UISoundButton> otherSound;
    Ref<UIMusicButton> otherMusic;

    // Each test calls this first: the settings' own buttons start only with the click on options,
    // and their icons and labels are read after that. The second pair gets its button and icon
    // fields filled by hand before those clicks.
    void BuildWithSecondButtons() {
        Build();
        auto& sound = world.GetScene().CreateRoot("OtherSound");
        otherSound = sound.AddComponent<UISoundButton>();
        otherSound->buttonSound = sound.AddComponent<toolkit::Button>();
        auto& music = world.GetScene().CreateRoot("OtherMusic");
        otherMusic = music.AddComponent<UIMusicButton>();
        otherMusic->buttonMusic = music.AddComponent<toolkit::Button>();
        // The music switch shows its state on a separate icon sprite, while the sound switch shows
        // it on the button's own normal sprite. That is why the two sprite helpers read different
        // things.
        otherMusic->buttonMusicIcon = music.CreateChild("Icon").AddComponent<toolkit::Sprite>();
        ToMainMenu();
        Click(options);  // the settings' own buttons wake and start
    }
    // Builds the text a label should have from two table keys: the state's text, ON or OFF, is
    // looked up first and then fills the title's placeholder. The result depends on the language
    // at the time of the call, so call it again after a language change.
    static std::string Expected(const char* title, bool on) {
        return LocalizationTable::Format(
            title, {LocalizationTable::Get(on ? "menuSettings.labelAudioStateON"
                                              : "menuSettings.labelAudioStateOFF")});
    }
    std::vector<std::string> SoundSprites() const {
        return {soundButton->buttonSound->NormalSprite(), otherSound->buttonSound->NormalSprite()};
    }
    std::vector<std::string> MusicSprites() const {
        return {musicButton->buttonMusicIcon->SpriteName(),
                otherMusic->buttonMusicIcon->SpriteName()};
    }
    using Sprites = std::vector<std::string>;
};

TEST_F(SoundButtonsTest, AFreshInstallShowsBothSwitchesOn) {
    BuildWithSecondButtons();
    EXPECT_EQ(SoundSprites(), (Sprites{"button_sound_icon_01", "button_sound_icon_01"}));
    EXPECT_EQ(MusicSprites(), (Sprites{"music_icon_01", "music_icon_01"}));
    EXPECT_EQ(soundLabel->Text(), Expected("menuSettings.labelSound", true));
    EXPECT_EQ(musicLabel->Text(), Expected("menuSettings.labelMusic", true));
    // Expected reads the same table as the labels, so a missing text could look alike on both
    // sides and pass. A leftover key prefix or an unfilled {0} gives that away.
    for (const auto& label : {soundLabel->Text(), musicLabel->Text()}) {
        EXPECT_EQ(label.find("menuSettings"), std::string::npos)
            << label << ": a text for each key";
        EXPECT_EQ(label.find("{0}"), std::string::npos) << label;
    }
    // One button from the settings and one from the second pair, each listed once.
    EXPECT_EQ(UISoundButton::buttons.size(), 2u);
    EXPECT_EQ(UIMusicButton::buttons.size(), 2u);
}

TEST_F(SoundButtonsTest, TheSoundSwitchTurnsTheEffectsOffAndSilentAndBack) {
    BuildWithSecondButtons();
    Click(soundButton->buttonSound);
    // One click writes both keys. The default of -1 tells a stored 0 from a key that was never
    // written.
    EXPECT_EQ(PreferenceStore::GetInt("SoundsEnabled", -1), 0);
    EXPECT_EQ(PreferenceStore::GetInt("SoundMute", -1), 0);
    EXPECT_EQ(SoundSprites(), (Sprites{"button_sound_icon_02", "button_sound_icon_02"}));
    EXPECT_EQ(soundLabel->Text(), Expected("menuSettings.labelSound", false));
    EXPECT_TRUE(world.Log().Has("Press OnBtnClickEnableSound!"));
    Click(otherSound->buttonSound);  // a button without a label works the same
    // Turning the sound back on from the other button works because the state is shared: the first
    // button turned it off, and both icons change again.
    EXPECT_EQ(PreferenceStore::GetInt("SoundsEnabled", -1), 1);
    EXPECT_EQ(PreferenceStore::GetInt("SoundMute", -1), 1);
    EXPECT_EQ(SoundSprites(), (Sprites{"button_sound_icon_01", "button_sound_icon_01"}));
    EXPECT_EQ(soundLabel->Text(), Expected("menuSettings.labelSound", true));
}

TEST_F(SoundButtonsTest, TheMusicSwitchMutesTheTrackThatPlaysOn) {
    BuildWithSecondButtons();
    // A track has to be playing when the switch is clicked, or the check that it plays on would
    // prove nothing. So the test goes into a game and presses play before it opens the options
    // there.
    Click(settingsClose);
    OpenGame(GameType::Gumption, 0);
    Click(playButton);
    Click(playOptions);
    Click(musicButton->buttonMusic);
    EXPECT_EQ(PreferenceStore::GetInt("MusicMute", -1), 0);
    // Unlike the sound switch, which writes both of its keys, this one touches only the mute key.
    EXPECT_FALSE(PreferenceStore::HasKey("MusicEnabled"));
    EXPECT_TRUE(SoundManager::MusicMute());
    EXPECT_TRUE(SoundManager::IsMusicPlaying()) << "muted, it plays on silently";
    EXPECT_EQ(MusicSprites(), (Sprites{"music_icon_02", "music_icon_02"}));
    EXPECT_EQ(musicLabel->Text(), Expected("menuSettings.labelMusic", false));
    EXPECT_TRUE(world.Log().Has("Press OnBtnClickEnableMusic!"));
    Click(otherMusic->buttonMusic);
    EXPECT_EQ(PreferenceStore::GetInt("MusicMute", -1), 1);
    EXPECT_EQ(MusicSprites(), (Sprites{"music_icon_01", "music_icon_01"}));
}

TEST_F(SoundButtonsTest, BothLabelsFollowALanguageChangeAtOnce) {
    BuildWithSecondButtons();
    // Kept from before the switch because Expected moves with the language too: if the click
    // changed nothing, the equal checks alone would still pass.
    const std::string englishSound = soundLabel->Text();
    const std::string englishMusic = musicLabel->Text();
    Click(languageRU);
    EXPECT_EQ(soundLabel->Text(), Expected("menuSettings.labelSound", true));
    EXPECT_EQ(musicLabel->Text(), Expected("menuSettings.labelMusic", true));
    EXPECT_NE(soundLabel->Text(), englishSound);
    EXPECT_NE(musicLabel->Text(), englishMusic);
}

TEST_F(SoundButtonsTest, ARemovedButtonLeavesTheListAndTheLanguageEvent) {
    BuildWithSecondButtons();
    // From here on otherSound and otherMusic point at destroyed objects and must not be read.
    engine::DestroyNow(otherSound->Owner());
    engine::DestroyNow(otherMusic->Owner());
    EXPECT_EQ(UISoundButton::buttons.size(), 1u);
    EXPECT_EQ(UIMusicButton::buttons.size(), 1u);
    Click(languageLV);  // reaches only the buttons that remain
    Click(soundButton->buttonSound);
    Click(musicButton->buttonMusic);
    // Read straight from the settings' buttons, since SoundSprites and MusicSprites would also
    // read the destroyed pair. Both switches began on, so one click each leaves the 02 icons.
    EXPECT_EQ(soundButton->buttonSound->NormalSprite(), "button_sound_icon_02");
    EXPECT_EQ(musicButton->buttonMusicIcon->SpriteName(), "music_icon_02");
}

}  // namespace
}  // namespace screens_test
