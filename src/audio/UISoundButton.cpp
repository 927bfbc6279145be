/*
 * Ties a button and a label to the effects channel's switches. A click sets both the enabled and
 * the mute switch in SoundManager, then has the buttons in the static list redraw from what
 * SoundManager reports. Start must run before a button reacts, since it connects the click and
 * language handlers.
 */
#include "audio/UISoundButton.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"

std::vector<engine::Ref<UISoundButton>> UISoundButton::buttons;

namespace {

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "UISoundButton",
                                 [] { UISoundButton::buttons.clear(); });

}  // namespace

void UISoundButton::Awake() {
    buttons.emplace_back(this);
}

void UISoundButton::OnDestroyed() {
    languageChanged_.Disconnect();
    std::erase_if(buttons, [this](const engine::Ref<UISoundButton>& button) {
        return !button || button.Get() == this;
    });
}

void UISoundButton::Start() {
    // Captured in place of this, so that a late click or language event finds an empty reference
    // and not a destroyed component.
    const engine::Ref<UISoundButton> self(this);
    if (buttonSound) {
        buttonSound->SetOnClick([self] {
            if (self) {
                self->OnBtnClickEnableSound();
            }
        });
    }
    if (settingsLanguageChanged) {
        languageChanged_ = settingsLanguageChanged->Connect([self] {
            if (self) {
                self->UpdateLanguage();
            }
        });
    }
    UpdateSoundButtonState();
}

void UISoundButton::UpdateSoundButtonState() {
    if (buttonSound) {
        buttonSound->SetNormalSprite(SoundManager::SoundsEnabled() ? BUTTON_SOUND_ON_ICON
                                                                   : BUTTON_SOUND_OFF_ICON);
    }
    // The label has its own method because a language change alters the text but not the icon.
    UpdateLanguage();
}

void UISoundButton::UpdateLanguage() {
    if (!labelSoundsState) {
        return;
    }
    using toolkit::LocalizationTable;
    const std::string state =
        LocalizationTable::Get(SoundManager::SoundsEnabled() ? "menuSettings.labelAudioStateON"
                                                             : "menuSettings.labelAudioStateOFF");
    labelSoundsState->SetText(LocalizationTable::Format("menuSettings.labelSound", {state}));
}

void UISoundButton::OnBtnClickEnableSound() {
    engine::Log::Info("Press OnBtnClickEnableSound!", Name());
    // Read once, before the setters change the answer. From on, enabled becomes false: the channel
    // is disabled and then muted, and 0 is stored under both keys. Each setter raises the changed
    // event, so one tap raises it twice, the first time with the mute not yet updated.
    const bool enabled = !SoundManager::SoundsEnabled();
    SoundManager::SetSoundsEnabled(enabled);
    // Off means silent as well; on means audible again.
    SoundManager::SetSoundMute(!enabled);
    UpdateAllSoundButtonState();
}

void UISoundButton::UpdateAllSoundButtonState() {
    // A copy: a refresh must not see the list change under it.
    const auto all = buttons;
    for (const auto& button : all) {
        if (button) {
            button->UpdateSoundButtonState();
        }
    }
}
