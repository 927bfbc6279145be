/*
 * Ties a button, an icon and a label to the music channel's mute switch. A click flips the mute in
 * SoundManager and then refreshes the registered buttons, which read the state back from there and
 * keep none of their own. Buttons join the static list in Awake and leave it in OnDestroyed; Start
 * connects the handlers and draws the first state.
 */
#include "audio/UIMusicButton.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Sprite.h"

std::vector<engine::Ref<UIMusicButton>> UIMusicButton::buttons;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "UIMusicButton",
                                 [] { UIMusicButton::buttons.clear(); });

}  // namespace

void UIMusicButton::Awake() {
    buttons.emplace_back(this);
}

void UIMusicButton::OnDestroyed() {
    languageChanged_.Disconnect();
    // References that have already gone empty are swept out along with this button's own.
    std::erase_if(buttons, [this](const engine::Ref<UIMusicButton>& button) {
        return !button || button.Get() == this;
    });
}

void UIMusicButton::Start() {
    // The handlers capture a reference, not a bare this, so a call that comes after the component
    // is gone does nothing.
    const engine::Ref<UIMusicButton> self(this);
    if (buttonMusic) {
        buttonMusic->SetOnClick([self] {
            if (self) {
                self->OnBtnClickEnableMusic();
            }
        });
    }
    // The label follows a language change at once, as the sound button's does.
    if (settingsLanguageChanged) {
        languageChanged_ = settingsLanguageChanged->Connect([self] {
            if (self) {
                self->UpdateMusicButtonState();
            }
        });
    }
    UpdateMusicButtonState();
}

void UIMusicButton::UpdateMusicButtonState() {
    const bool muted = SoundManager::MusicMute();
    if (buttonMusicIcon) {
        buttonMusicIcon->SetSpriteName(muted ? BUTTON_MUSIC_OFF_ICON : BUTTON_MUSIC_ON_ICON);
    }
    if (labeMusicState) {
        using toolkit::LocalizationTable;
        // The state word is translated first, then set into the translated label text, so both
        // parts follow the language.
        const std::string state = LocalizationTable::Get(muted ? "menuSettings.labelAudioStateOFF"
                                                               : "menuSettings.labelAudioStateON");
        labeMusicState->SetText(LocalizationTable::Format("menuSettings.labelMusic", {state}));
    }
}

void UIMusicButton::OnBtnClickEnableMusic() {
    engine::Log::Info("Press OnBtnClickEnableMusic!", Name());
    SoundManager::SetMusicMute(!SoundManager::MusicMute());
    UpdateAllMusicButtonState();
}

void UIMusicButton::UpdateAllMusicButtonState() {
    // Looping over a copy keeps the iteration valid if a refresh adds or removes buttons.
    const auto all = buttons;
    for (const auto& button : all) {
        if (button) {
            button->UpdateMusicButtonState();
        }
    }
}
