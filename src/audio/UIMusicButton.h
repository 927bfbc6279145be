// UIMusicButton: the switch that mutes or un-mutes the music channel, which plays the games'
// tracks. Every music button shows the same state, and its label follows the interface
// language as the sound button's does.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Button;
class Label;
class Sprite;
}  // namespace toolkit

class UIMusicButton : public engine::Component {
public:
    static constexpr const char* BUTTON_MUSIC_ON_ICON = "music_icon_01";
    static constexpr const char* BUTTON_MUSIC_OFF_ICON = "music_icon_02";

    static std::vector<engine::Ref<UIMusicButton>> buttons;

    engine::Ref<toolkit::Button> buttonMusic;
    engine::Ref<toolkit::Sprite> buttonMusicIcon;
    // Optional; written in code, so it carries no Localize of its own.
    engine::Ref<toolkit::Label> labeMusicState;
    // The run's "interface language changed" event, handed in by whoever builds the button
    // (the app's session owns it); the label follows it. Not owned.
    engine::Event<>* settingsLanguageChanged = nullptr;

    void UpdateMusicButtonState();
    void OnBtnClickEnableMusic();
    static void UpdateAllMusicButtonState();

    void Awake() override;
    void Start() override;
    void OnDestroyed() override;

private:
    engine::ScopedConnection languageChanged_;
};
