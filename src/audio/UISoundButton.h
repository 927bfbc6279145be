// UISoundButton: the switch of the effects channel. Every sound button shows the same state:
// a tap on one refreshes them all; its label follows the interface language.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Button;
class Label;
}  // namespace toolkit

class UISoundButton : public engine::Component {
public:
    static constexpr const char* BUTTON_SOUND_ON_ICON = "button_sound_icon_01";
    static constexpr const char* BUTTON_SOUND_OFF_ICON = "button_sound_icon_02";

    // Every sound button that exists, in the order they came.
    static std::vector<engine::Ref<UISoundButton>> buttons;

    engine::Ref<toolkit::Button> buttonSound;
    // Optional; written in code, so it carries no Localize of its own.
    engine::Ref<toolkit::Label> labelSoundsState;
    // The run's "interface language changed" event, handed in by whoever builds the button
    // (the app's session owns it); the label follows it. Not owned.
    engine::Event<>* settingsLanguageChanged = nullptr;

    void UpdateSoundButtonState();
    void UpdateLanguage();
    void OnBtnClickEnableSound();
    static void UpdateAllSoundButtonState();

    void Awake() override;
    void Start() override;
    void OnDestroyed() override;

private:
    engine::ScopedConnection languageChanged_;
};
