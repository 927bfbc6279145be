// ReadAlong: the play menu's game text, read along with its track. It sits on the text label's
// object; the track player hands it the text and the track's cues when a game loads, and the
// track's position every frame.
//
// The cue file (<Language>/<Id>.cues, one line a sentence: its start in seconds and its first
// character in the text) tells which sentence is spoken; that sentence is lit in the label and
// kept in sight in the text's scroll view, and a tap on a sentence asks for the track to move
// to it. A text without cues, or one that is not the text the track speaks, shows plainly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace toolkit {
class Label;
class ScrollView;
}  // namespace toolkit

class ReadAlong : public engine::Component {
public:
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

    engine::Ref<toolkit::Label> textLabel;
    engine::Ref<toolkit::ScrollView> textScrollView;

    // A sentence was tapped: the track should move to `seconds`, where it starts.
    engine::Event<double> onSeek;

    // Shows the text under localization `key` with the cues of its track (none: plain text).
    // Nothing is lit until a time is set.
    void SetText(const std::string& key, std::vector<Cue> cues);
    // Where the track is, every frame: seconds into it, or nothing while it has not been
    // started or moved since it loaded (nothing is lit then). A text its Localize wrote since
    // the last call is taken up here.
    void SetTime(std::optional<double> seconds);

    // The cue file beside the track at `clipPath` (a resource path without extension), read;
    // none when there is no such file.
    std::vector<Cue> LoadCues(const std::string& clipPath) const;

    // The cues of the text shown, and the sentences they mark in it.
    const std::vector<Cue>& Cues() const { return cues_; }
    const std::vector<Range>& Sentences() const { return sentences_; }
    // The sentence being spoken, or -1 (no cues, or no time).
    int CurrentSentence() const { return currentSentence_; }
    Range CurrentSentenceRange() const;
    // The sentence under a point of the world (the text label's glyphs), or -1.
    int SentenceAt(engine::Vector3 world);
    // Asks for the track to move to the start of sentence `index`; false when there is no
    // such sentence.
    bool SeekToSentence(int index);

    // Reads a cue file's lines "seconds offset"; lines that do not read so are skipped, and the
    // cues come out in time order.
    static std::vector<Cue> ParseCues(const std::string& text);
    // The sentence rule that the bake cuts a text by (Assets/Resources/SentenceRule.txt, where
    // these lists are written out; a test holds them to it): a sentence ends at an end mark,
    // then any closing marks, then one or more spaces, and the next starts after the spaces.
    static constexpr std::u32string_view kSentenceEnds = U".!?\u2026";
    static constexpr std::u32string_view kSentenceCloses = U"\"\u00bb\u201d\u201c)";
    static constexpr std::u32string_view kSentenceSpaces = U" \n\r\t\u00a0";
    // Where each sentence of `text` starts by that rule, in code points.
    static std::vector<int> SentenceStarts(const std::u32string& text);
    // Whether the cues start exactly the sentences of `text` (none: nothing to follow, which
    // fits). A text changed since the track was spoken (a fresh download) fails, and is then
    // shown without lighting sentences that the voice does not say.
    static bool CuesFitText(const std::vector<Cue>& cues, const std::u32string& text);
    // The text with sentence `range` wrapped in the highlight colour.
    static std::string Highlight(const std::u32string& text, Range range);

    // A tap on the text label: the sentence under the pointer.
    void OnClick() override;

private:
    // Cuts the text the label shows into the cues' sentences.
    void CutSentences();
    void KeepSentenceInSight();

    std::vector<Cue> cues_;
    std::vector<Range> sentences_;
    bool sentencesStale_ = true;
    int currentSentence_ = -1;
    // The label's text as its Localize wrote it, and what this component wrote over it.
    std::string plainText_;
    std::u32string plainCodePoints_;
    std::string shownText_;
    int shownSentence_ = -1;
};
