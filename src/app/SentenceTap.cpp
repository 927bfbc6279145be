/*
 * Turns a click into a seek: the pointer's world position picks the sentence, and the player moves
 * to it.
 */
#include "app/SentenceTap.h"

#include "app/MusicPlayer.h"
#include "toolkit/UiCamera.h"

void SentenceTap::OnClick() {
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    if (!musicPlayer || !camera) {
        return;
    }
    const engine::Vector2 point = camera->PointerWorldPosition();
    musicPlayer->SeekToSentence(musicPlayer->SentenceAt({point.x, point.y, 0}));
}
