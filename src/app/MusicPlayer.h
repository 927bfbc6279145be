// MusicPlayer: the play menu's track player. It loads a game's track and text, plays and
// pauses it on the sound manager's music channel, moves the position slider and the time
// label every frame, and lets the user seek by dragging the slider.
//
// The text itself is read along by its ReadAlong: the player gives it the text and the
// track's cues when a game loads and the track's position every frame, and moves the track
// where a tap on a sentence asks.
#pragma once

#include <memory>
#include <string>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace toolkit {
class Button;
class Grid;
class Label;
class ScrollView;
class Slider;
}  // namespace toolkit
class ObjectState;
class ReadAlong;

class MusicPlayer : public engine::Component {
public:
    static constexpr const char* BUTTON_PLAY_ICON = "button_play_01";
    static constexpr const char* BUTTON_PAUSE_ICON = "button_pause_icon_01";
    static constexpr const char* BUTTON_REPLAY_ICON = "button_replay_icon_01";

    engine::Ref<toolkit::Label> titleLabel;
    // The game text; wired before the player wakes, which is when it takes up its taps.
    engine::Ref<ReadAlong> readAlong;
    engine::Ref<toolkit::ScrollView> textUiScrollView;
    engine::Ref<toolkit::Label> timeLabel;
    engine::Ref<toolkit::Slider> musicSlider;
    engine::Ref<ObjectState> musicSliderState;
    engine::Ref<toolkit::Button> playButtonIcon;
    engine::Ref<engine::SceneObject> textViewWidget;
    engine::Ref<engine::SceneObject> playNextViewWidget;
    engine::Ref<toolkit::ScrollView> playNextScrollView;
    engine::Ref<toolkit::Grid> playNextGrid;

    std::shared_ptr<engine::AudioClip> audioClip;
    std::string audiClipSeconds;
    int currentIndex = 0;
    std::string trackId;
    bool requiredRestTextViewPosition = false;
    bool playNextGridRequiredReposite = false;

    // "m:ss": 0 gives 0:00, 65.7 gives 1:05, 600 gives 10:00.
    static std::string GetSecondsAsTime(float seconds);

    void Reset();
    // Loads the game: title, text, track and its cues (`gameType` is not used).
    void SetData(GameType gameType, int index, DataRecodPtr dataRecod, bool hideText);
    // The play button: pauses a playing track, else plays (continuing after a pause).
    void Play();
    // Loads the game at `index` of the selected kind's list (the first one past its end) and
    // plays it.
    void PlayNext(int index);
    // Loads `game`, at `index` of the list it was picked from, and plays it from its start.
    void PlayGame(int index, DataRecodPtr game);
    void Stop();
    // The track ended by itself.
    void OnStop();
    // Reloads the loaded game in the new language.
    void OnSettingsLanguageChanged();

    // The loaded game; nullptr before the first SetData.
    const DataRecodPtr& LoadedGame() const { return dataRecod_; }
    // Moves the track by `seconds` (negative: back), kept within the track.
    void SeekBy(double seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void ShowTextView();
    void SetButtonSprite(const char* name);
    // Moves the track to `seconds`, where a tapped sentence starts.
    void SeekTo(double seconds);

    DataRecodPtr dataRecod_;
    engine::ScopedConnection onStop_;
    engine::ScopedConnection onLanguageChanged_;
    engine::ScopedConnection onSeek_;
    // The track was started or moved since it loaded: only then does a sentence light up.
    bool engaged_ = false;
};
