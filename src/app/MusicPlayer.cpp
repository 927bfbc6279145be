/*
 * Connects the sound manager's music channel with the play menu's widgets. SetData loads a game
 * and readies its clip, Play toggles between playing and paused, and Update then copies the
 * channel's position to the slider, the time label and the ReadAlong every frame. Seeking goes the
 * other way: a held slider, SeekBy or a tapped sentence writes the channel's position. The channel
 * belongs to SoundManager and is shared, so the player asks it for its state instead of keeping a
 * copy. `engaged_` decides whether the ReadAlong gets a time at all.
 */
#include "app/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/LabelKey.h"
#include "app/ObjectState.h"
#include "app/ReadAlong.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "app/UIMainScreen.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"

namespace {

void KeepScreenAwake(bool awake) {
    engine::Platform::Current().SetKeepScreenAwake(awake);
}

}  // namespace

std::string MusicPlayer::GetSecondsAsTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    // The cap keeps the conversions to whole numbers in range. Minutes and seconds are both
    // rounded down: 125.9 gives 2 and 5, shown as "2:05".
    const double whole = std::min<double>(seconds, 1e9);
    const auto minutes = static_cast<long long>(std::floor(whole / 60));
    const auto secs = static_cast<int>(std::floor(std::fmod(whole, 60.0)));
    return std::to_string(minutes) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

void MusicPlayer::Awake() {
    onStop_ = SoundManager::onStop().Connect([this] { OnStop(); });
    onLanguageChanged_ =
        Session::onSettingsLanguageChanged().Connect([this] { OnSettingsLanguageChanged(); });
    if (readAlong) {
        onSeek_ = readAlong->onSeek.Connect([this](double seconds) { SeekTo(seconds); });
    }
}

// The handlers capture `this`, so they must be disconnected before the player goes away.
void MusicPlayer::OnDestroyed() {
    onStop_.Disconnect();
    onLanguageChanged_.Disconnect();
    onSeek_.Disconnect();
}

void MusicPlayer::Start() {
    // The channel waits paused, so that nothing counts as ended before the first play; a
    // track the user started before this first frame is left playing.
    if (!SoundManager::musicPlaying) {
        SoundManager::PlayMusic();
        SoundManager::PauseMusic();
    }
}

void MusicPlayer::Reset() {
    playNextGridRequiredReposite = true;
}

void MusicPlayer::ShowTextView() {
    if (playNextViewWidget) {
        playNextViewWidget->SetActive(false);
    }
    if (textViewWidget) {
        textViewWidget->SetActive(true);
    }
}

void MusicPlayer::SetButtonSprite(const char* name) {
    if (playButtonIcon) {
        playButtonIcon->SetNormalSprite(name);
    }
}

void MusicPlayer::SetData(GameType /*gameType*/, int index, DataRecodPtr dataRecod, bool hideText) {
    if (!dataRecod) {
        engine::Log::Error("MusicPlayer: no game to load", Name());
        return;
    }
    if (!hideText) {
        ShowTextView();
    }
    // The parameter is moved from here on; the rest of the method has to read the member.
    dataRecod_ = std::move(dataRecod);
    trackId = dataRecod_->TrackId();
    SetLabelKey(titleLabel.Get(), trackId);
    if (textUiScrollView) {
        textUiScrollView->ResetPosition();
    }
    currentIndex = index;
    // A freshly loaded track has no sentence lit until it is played or moved.
    engaged_ = false;

    // The clip and its cue file share this path and differ only in the extension.
    const std::string clipPath = SelectableSongItem::ClipPath(*dataRecod_);
    audioClip = SoundManager::LoadAudioClipFromResources(clipPath);
    if (readAlong) {
        // Without its track the text shows plainly: there is no voice to follow.
        readAlong->SetText(dataRecod_->TrackTextId(), audioClip ? readAlong->LoadCues(clipPath)
                                                                : std::vector<ReadAlong::Cue>{});
    }
    // Title and text are already set at this point, so a game without a track can still be read.
    if (!audioClip) {
        engine::Log::Error("Audio clip not found!", Name());
        return;
    }
    SoundManager::PrepareMusicPlayAudioClip(audioClip);
    audiClipSeconds = GetSecondsAsTime(static_cast<float>(audioClip->Length()));
}

// One button, two directions: a playing channel is paused and the method returns, so the text
// view, the event and the pending scroll reset below belong to starting only.
void MusicPlayer::Play() {
    if (SoundManager::IsMusicPlaying()) {
        SoundManager::PauseMusic();
        SetButtonSprite(BUTTON_PLAY_ICON);
        KeepScreenAwake(false);
        return;
    }
    SoundManager::PlayMusic();
    SetButtonSprite(BUTTON_PAUSE_ICON);
    ShowTextView();
    SetLabelKey(titleLabel.Get(), trackId);
    UIMainScreen::LogEvent("PlayMusic-" + trackId);
    // A language change while the text view was hidden left this reset for the moment the text is
    // shown again.
    if (requiredRestTextViewPosition) {
        requiredRestTextViewPosition = false;
        if (textUiScrollView) {
            textUiScrollView->ResetPosition();
        }
    }
    engaged_ = true;
    KeepScreenAwake(true);
}

void MusicPlayer::PlayNext(int index) {
    const auto list = Config::ListByType(Session::selectedGameType);
    if (list->empty()) {
        if (musicSlider) {
            musicSlider->SetValueWithoutNotify(0);
        }
        SoundManager::SetMusicTime(0);
        engine::Log::Warning("MusicPlayer: the selected kind has no games to play next", Name());
        return;
    }
    // Past the end the list starts over: with 5 games, index 5 plays game 0. A negative index
    // gives game 0 too.
    if (index < 0 || index >= static_cast<int>(list->size())) {
        index = 0;
    }
    PlayGame(index, (*list)[static_cast<std::size_t>(index)]);
}

void MusicPlayer::PlayGame(int index, DataRecodPtr game) {
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(0);
    }
    SoundManager::SetMusicTime(0);
    currentIndex = index;
    SetData(GameType::None, index, std::move(game), false);
    // Play is a toggle, so it starts the track only if the channel is not playing at this point.
    Play();
}

void MusicPlayer::Stop() {
    SoundManager::StopMusic();
    SetButtonSprite(BUTTON_PLAY_ICON);
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(0);
    }
    // Position and slider go back together, so that the next Play starts from the beginning.
    SoundManager::SetMusicTime(0);
    engaged_ = false;
    // Nothing plays any more, so the screen may sleep again.
    KeepScreenAwake(false);
}

// Stop sets the play icon, so the replay icon has to be set after it.
void MusicPlayer::OnStop() {
    Stop();
    SetButtonSprite(BUTTON_REPLAY_ICON);
    if (playNextGridRequiredReposite && playNextGrid) {
        // The grid calls this once it has laid out its items, and only then is the scroll position
        // reset. The reference, unlike a plain `this`, can be tested in case the player is gone by
        // then. The flag falls here, so later track ends leave the list where the user scrolled
        // it, until Reset raises it again.
        playNextGrid->onReposition = [self = engine::Ref<MusicPlayer>(this)] {
            if (!self) {
                return;
            }
            if (self->playNextScrollView) {
                self->playNextScrollView->ResetPosition();
            }
            self->playNextGridRequiredReposite = false;
        };
        playNextGrid->Reposition();
    }
    KeepScreenAwake(false);
}

void MusicPlayer::OnSettingsLanguageChanged() {
    if (Session::selectedGameType == GameType::None) {
        return;
    }
    Stop();
    // The loaded game itself, not a lookup by index: the favourites have no catalogue list.
    if (!dataRecod_) {
        return;
    }
    // Read before SetData, which would bring the text view to the front unless told to leave it
    // hidden.
    const bool hideText = textViewWidget && !textViewWidget->ActiveSelf();
    SetData(GameType::None, currentIndex, dataRecod_, hideText);
    if (!hideText) {
        if (textUiScrollView) {
            textUiScrollView->ResetPosition();
        }
    } else {
        // The hidden text is scrolled to its top by the next Play.
        requiredRestTextViewPosition = true;
    }
}

void MusicPlayer::SeekBy(double seconds) {
    if (!audioClip) {
        return;
    }
    // Both ends hold: 10 seconds into the track, a step of -15 lands on 0, not on -5.
    const double target = std::clamp(SoundManager::MusicTime() + seconds, 0.0, audioClip->Length());
    SoundManager::SetMusicTime(target);
    engaged_ = true;
}

void MusicPlayer::Update() {
    if (audioClip) {
        const double length = audioClip->Length();
        // While the slider is held it drives the track, otherwise the track drives the slider. The
        // slider's value is a share of the length: 0.25 of a 120 second track is second 30.
        if (musicSlider && musicSliderState && musicSliderState->isPressed) {
            SoundManager::SetMusicTime(musicSlider->Value() * length);
        } else if (musicSlider && length > 0) {
            // Set without notifying, so that following the track does not look like a change made
            // by the user. The length check above avoids a division by zero.
            musicSlider->SetValueWithoutNotify(
                static_cast<float>(SoundManager::MusicTime() / length));
        }
        if (timeLabel) {
            timeLabel->SetText(GetSecondsAsTime(static_cast<float>(SoundManager::MusicTime())) +
                               " / " + audiClipSeconds);
        }
    }
    if (readAlong) {
        // No time, as opposed to time 0, keeps the first sentence unlit before the track is used.
        readAlong->SetTime(engaged_ && audioClip ? std::optional(SoundManager::MusicTime())
                                                 : std::nullopt);
    }
}

void MusicPlayer::SeekTo(double seconds) {
    if (!audioClip) {
        return;
    }
    const double length = audioClip->Length();
    const double target = std::clamp(seconds, 0.0, length);
    SoundManager::SetMusicTime(target);
    // The slider is moved at once instead of waiting for the next Update.
    if (musicSlider && length > 0) {
        musicSlider->SetValueWithoutNotify(static_cast<float>(target / length));
    }
    engaged_ = true;
}
