// MusicPlayer: the play menu's track player. It loads a game's track and text, plays and
// pauses it on the sound manager's music channel, moves the position slider and the time
// label every frame, and lets the user seek by dragging the slider.
//
// It follows the voice in the text: the track's cue file (<Language>/<Id>.cues, one line a
// sentence: its start in seconds and its first character in the text) tells which sentence
// is spoken; that sentence is highlighted in the text label and kept in sight in the text's
// scroll view, and a tap on a sentence moves the track to it. A track without cues shows its
// text plainly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/Math.h"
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

class MusicPlayer : public engine::Component {
public:
    static constexpr const char* BUTTON_PLAY_ICON = "button_play_01";
    static constexpr const char* BUTTON_PAUSE_ICON = "button_pause_icon_01";
    static constexpr const char* BUTTON_REPLAY_ICON = "button_replay_icon_01";
    // The colour of the sentence being spoken, in the label's markup.
    static constexpr const char* kHighlightColor = "ffd75e";

    // One sentence of the track: when it starts, and its first character in the text (code
    // points, as the label counts them).
    struct Cue {
        double seconds = 0;
        int offset = 0;
    };
    // Characters [begin, end) of the text.
    struct Range {
        int begin = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };

    engine::Ref<toolkit::Label> titleLabel;
    engine::Ref<toolkit::Label> textLabel;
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
    void Stop();
    // The track ended by itself.
    void OnStop();
    // Reloads the loaded game in the new language.
    void OnSettingsLanguageChanged();

    // The loaded game; nullptr before the first SetData.
    const DataRecodPtr& LoadedGame() const { return dataRecod_; }
    // Moves the track by `seconds` (negative: back), kept within the track.
    void SeekBy(double seconds);

    // The cues of the loaded track, and the sentences they mark in the text on the label.
    const std::vector<Cue>& Cues() const { return cues_; }
    const std::vector<Range>& Sentences() const { return sentences_; }
    // The sentence being spoken, or -1 (no cues, or the track not started since it loaded).
    int CurrentSentence() const { return currentSentence_; }
    Range CurrentSentenceRange() const;
    // The sentence under a point of the world (the text label's glyphs), or -1.
    int SentenceAt(engine::Vector3 world);
    // Moves the track to the start of sentence `index`; false when there is no such sentence.
    bool SeekToSentence(int index);

    // Reads a cue file's lines "seconds offset"; lines that do not read so are skipped, and the
    // cues come out in time order.
    static std::vector<Cue> ParseCues(const std::string& text);
    // Whether every cue after the first starts a sentence of `text` as the bake cuts them:
    // after white space that follows ., !, ? or … (and perhaps closing quotes). A text changed
    // since the track was spoken (a fresh download) fails, and is then shown without lighting
    // sentences that the voice does not say.
    static bool CuesFitText(const std::vector<Cue>& cues, const std::u32string& text);
    // The text with sentence `range` wrapped in the highlight colour.
    static std::string Highlight(const std::u32string& text, Range range);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void ShowTextView();
    void SetButtonSprite(const char* name);
    void LoadCues(const DataRecod& game);
    // Keeps the label's text in step with the spoken sentence.
    void FollowVoice();
    void KeepSentenceInSight();

    DataRecodPtr dataRecod_;
    engine::ScopedConnection onStop_;
    engine::ScopedConnection onLanguageChanged_;

    std::vector<Cue> cues_;
    std::vector<Range> sentences_;
    bool sentencesStale_ = true;
    // The track was started or moved since it loaded: only then does a sentence light up.
    bool engaged_ = false;
    int currentSentence_ = -1;
    // The label's text as its Localize wrote it, and what this player wrote over it.
    std::string plainText_;
    std::u32string plainCodePoints_;
    std::string shownText_;
    int shownSentence_ = -1;
};
