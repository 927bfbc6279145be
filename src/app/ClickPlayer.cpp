/*
 * Logs the tap under the object's name, then plays the clip; OnClick() and direct callers share
 * Play().
 */
#include "app/ClickPlayer.h"

#include "app/UIMainScreen.h"
#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"

void ClickPlayer::Play() {
    UIMainScreen::LogEvent("Click-" + Owner().Name());
    SoundManager::PlayClip(clip);
}

void ClickPlayer::OnClick() {
    Play();
}
