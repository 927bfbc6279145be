/*
 * Lights the spoken sentence in a label and turns taps into seek requests. SetText stores the cues
 * and marks the sentences stale; the next SetTime picks up the label's plain text, has
 * CutSentences turn cues into character ranges, chooses the sentence for the time and rewrites the
 * label only when that changes. A tap runs backwards, from glyph to sentence to cue time, and
 * leaves through `onSeek`. Sentence i always belongs to cue i, and all offsets count code points
 * of the plain text, not bytes and not the highlighted text.
 */
#include "app/ReadAlong.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string_view>

#include "app/LabelKey.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"
#include "toolkit/UiCamera.h"

namespace {

// Cue files are a line a sentence; anything far larger is not one.
constexpr std::uintmax_t kMaxCueFileBytes = 1u << 20;
// Cue times are written to the millisecond and seeking lands on a sample frame: a position
// this close before a cue counts as its sentence.
constexpr double kCueTolerance = 0.01;
// Where a sentence brought into view sits: this share of the window below its top.
constexpr float kSightMargin = 0.25f;
// A sentence whose first line is below this share of the window is brought up.
constexpr float kSightLowest = 0.7f;

// The spaces that follow a sentence, as the sentence rule counts them.
bool IsSpace(char32_t c) {
    return ReadAlong::kSentenceSpaces.find(c) != std::u32string_view::npos;
}

}  // namespace

std::vector<ReadAlong::Cue> ReadAlong::ParseCues(const std::string& text) {
    std::vector<Cue> cues;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double seconds = 0;
        long long offset = 0;
        // Anything after the two numbers is ignored: "2.5 40 x" gives second 2.5 and offset 40.
        // The offset is read into a wider type, so that one too large for an int is skipped rather
        // than cut short.
        if (!(fields >> seconds >> offset) || !std::isfinite(seconds) || seconds < 0 ||
            offset < 0 || offset > std::numeric_limits<int>::max()) {
            continue;
        }
        cues.push_back({seconds, static_cast<int>(offset)});
    }
    // SetTime stops at the first cue that lies ahead, so it depends on this order. Cues with equal
    // times keep their order in the file.
    std::stable_sort(cues.begin(), cues.end(),
                     [](const Cue& a, const Cue& b) { return a.seconds < b.seconds; });
    return cues;
}

std::vector<int> ReadAlong::SentenceStarts(const std::u32string& text) {
    const auto is = [](std::u32string_view marks, char32_t c) {
        return marks.find(c) != std::u32string_view::npos;
    };
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size && is(kSentenceSpaces, text[at])) {
        ++at;
    }
    // Leading spaces belong to no sentence, and a text of spaces alone has none.
    std::vector<int> starts;
    if (at < size) {
        starts.push_back(static_cast<int>(at));
    }
    while (at < size) {
        if (!is(kSentenceEnds, text[at])) {
            ++at;
            continue;
        }
        std::size_t after = at + 1;
        while (after < size && is(kSentenceCloses, text[after])) {
            ++after;
        }
        // A mark with no space after it ends nothing, so "3.5" stays whole. In "Wait... Go" only
        // the third dot ends the sentence, and the starts are 0 and 8.
        if (after == size || !is(kSentenceSpaces, text[after])) {
            ++at;
            continue;
        }
        while (after < size && is(kSentenceSpaces, text[after])) {
            ++after;
        }
        if (after < size) {
            starts.push_back(static_cast<int>(after));
        }
        at = after;
    }
    return starts;
}

bool ReadAlong::CuesFitText(const std::vector<Cue>& cues, const std::u32string& text) {
    if (cues.empty()) {
        return true;
    }
    const std::vector<int> starts = SentenceStarts(text);
    // Number, order and values must all agree; one sentence more or less is enough to fail.
    return std::equal(cues.begin(), cues.end(), starts.begin(), starts.end(),
                      [](const Cue& cue, int start) { return cue.offset == start; });
}

std::string ReadAlong::Highlight(const std::u32string& text, Range range) {
    const int size = static_cast<int>(text.size());
    // Clamping first the begin, then the end against it, keeps the cuts below inside the text for
    // any range. In "Hi. Bye!" the range 4 to 8 gives "Hi. [ffd75e]Bye![-]", and an empty range
    // gives the text without markup.
    const int begin = std::clamp(range.begin, 0, size);
    const int end = std::clamp(range.end, begin, size);
    if (begin == end) {
        return engine::EncodeUtf8(text);
    }
    const std::u32string_view all(text);
    return engine::EncodeUtf8(all.substr(0, begin)) + "[" + kHighlightColor + "]" +
           engine::EncodeUtf8(all.substr(begin, end - begin)) + "[-]" +
           engine::EncodeUtf8(all.substr(end));
}

std::vector<ReadAlong::Cue> ReadAlong::LoadCues(const std::string& clipPath) const {
    const auto file = engine::Resources::FindFile(clipPath, {".cues"});
    if (!file) {
        return {};  // the text shows without highlights
    }
    const std::optional<std::string> text = engine::Files::Read(*file, kMaxCueFileBytes);
    if (!text) {
        engine::Log::Warning("MusicPlayer: cannot read the cues " + file->string(), Name());
        return {};
    }
    return ParseCues(*text);
}

void ReadAlong::SetText(const std::string& key, std::vector<Cue> cues) {
    SetLabelKey(textLabel.Get(), key);
    cues_ = std::move(cues);
    // Needed even when the label's text stays the same, since the new cues must still be checked
    // against it.
    sentencesStale_ = true;
}

ReadAlong::Range ReadAlong::CurrentSentenceRange() const {
    if (currentSentence_ < 0 || currentSentence_ >= static_cast<int>(sentences_.size())) {
        return {};
    }
    return sentences_[static_cast<std::size_t>(currentSentence_)];
}

void ReadAlong::CutSentences() {
    sentencesStale_ = false;
    sentences_.clear();
    const int size = static_cast<int>(plainCodePoints_.size());
    const bool fits = CuesFitText(cues_, plainCodePoints_);
    // An empty text is not reported: the label may simply not have been filled yet.
    if (!fits && !cues_.empty() && !plainText_.empty()) {
        engine::Log::Info(
            "MusicPlayer: the text is not the one the track speaks; it is "
            "shown without following the voice",
            Name());
    }
    for (std::size_t i = 0; fits && i < cues_.size() && cues_[i].offset < size; ++i) {
        const int begin = cues_[i].offset;
        // A sentence runs to the start of the next, the last one to the end of the text, and the
        // spaces between are then trimmed. For "Hi. Bye!" with offsets 0 and 4 the ranges are 0 to
        // 3 and 4 to 8.
        int end = i + 1 < cues_.size() ? std::clamp(cues_[i + 1].offset, begin, size) : size;
        while (end > begin && IsSpace(plainCodePoints_[static_cast<std::size_t>(end - 1)])) {
            --end;
        }
        sentences_.push_back({begin, end});
    }
    // Neither an index nor the -1 for no sentence, so the comparison in SetTime cannot match and
    // the label is written again.
    shownSentence_ = -2;  // redraw
}

void ReadAlong::SetTime(std::optional<double> seconds) {
    toolkit::Label* label = textLabel.Get();
    if (!label) {
        currentSentence_ = -1;
        return;
    }
    // Compared with this component's own last write, so that its highlighted text is not mistaken
    // for a new plain text.
    if (label->Text() != shownText_) {
        // Someone else (its Localize) wrote the label: that is the plain text now.
        plainText_ = label->Text();
        plainCodePoints_ = engine::DecodeUtf8(plainText_);
        shownText_ = plainText_;
        shownSentence_ = -1;
        sentencesStale_ = true;
    }
    if (sentencesStale_) {
        CutSentences();
    }

    int sentence = -1;
    if (seconds) {
        const double now = *seconds + kCueTolerance;
        // The last cue that has been reached wins, and before the first one there is none. With
        // cues at 0 and 2.5, a position of 2.495 counts as 2.505 and lights the second sentence.
        for (std::size_t i = 0; i < sentences_.size() && cues_[i].seconds <= now; ++i) {
            sentence = static_cast<int>(i);
        }
    }
    currentSentence_ = sentence;
    if (sentence == shownSentence_) {
        return;
    }
    shownSentence_ = sentence;
    shownText_ = sentence >= 0 ? Highlight(plainCodePoints_, sentences_[sentence]) : plainText_;
    label->SetText(shownText_);
    // Reached only when the lit sentence or the text changes, so a user who scrolls away is not
    // pulled back every frame.
    if (sentence >= 0) {
        KeepSentenceInSight();
    }
}

void ReadAlong::KeepSentenceInSight() {
    toolkit::Label* label = textLabel.Get();
    toolkit::ScrollView* view = textScrollView.Get();
    toolkit::Panel* panel = view ? view->GetPanel() : nullptr;
    // While the user drags the text, the view is left alone.
    if (!label || !panel || !label->IsActiveAndEnabled() || view->IsDragging()) {
        return;
    }
    const Range range = CurrentSentenceRange();
    const auto& glyphs = label->Glyphs();
    // The index is compared with ranges of the plain text, so it must not count the highlight's
    // markup.
    const auto first = std::find_if(glyphs.begin(), glyphs.end(), [&](const auto& glyph) {
        return glyph.index >= range.begin && glyph.index < range.end;
    });
    if (first == glyphs.end()) {
        return;
    }
    // The sentence's first line, in the scroll view's own units.
    const engine::Transform& labelSpace = label->GetTransform();
    const engine::Transform& viewSpace = view->GetTransform();
    const auto toView = [&](engine::Vector2 point) {
        return viewSpace.InverseTransformPoint(labelSpace.TransformPoint({point.x, point.y, 0}));
    };
    const float top = toView(first->quad.position[1]).y;
    const float bottom = toView(first->quad.position[0]).y;
    const toolkit::ClipRegion window = panel->FinalClipRegion();
    const float windowTop = window.centerY + window.height / 2;
    // In a window 400 high with its top at 200, a line between 200 and -80 stays put. One with its
    // top at -150 is moved up by 250, to 100, a quarter of the window below the top.
    if (top <= windowTop && bottom >= windowTop - window.height * kSightLowest) {
        return;  // already in sight
    }
    // Moving the content up by d moves the window down over it by d.
    const float move = windowTop - window.height * kSightMargin - top;
    // The distance is in the view's own units; its scale turns it into those of its parent.
    const engine::Vector3 scale = viewSpace.LocalScale();
    view->MoveRelative({0, move * scale.y});
    if (view->restrictWithinPanel) {
        view->RestrictWithinBounds(true);
    }
}

int ReadAlong::SentenceAt(engine::Vector3 world) {
    toolkit::Label* label = textLabel.Get();
    if (!label || sentences_.empty()) {
        return -1;
    }
    const engine::Vector3 local = label->GetTransform().InverseTransformPoint(world);
    // The glyph under the point, else the nearest on its line, else the nearest at all.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& glyph : label->Glyphs()) {
        const auto& p = glyph.quad.position;
        const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        // Zero when the point lies within the glyph's width, else the gap to the nearer side.
        const float dx = std::max({x0 - local.x, 0.0f, local.x - x1});
        const float dy = std::max({y0 - local.y, 0.0f, local.y - y1});
        // The weight makes the line count before the column: a glyph 300 away on the same line
        // scores 300, one straight above by 10 scores 10000.
        const float distance = dy * 1000 + dx;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = glyph.index;
        }
    }
    if (best < 0) {
        return -1;
    }
    int sentence = -1;
    // The last sentence that begins at or before the glyph, so a tap on the space between two
    // sentences belongs to the first of them.
    for (std::size_t i = 0; i < sentences_.size() && sentences_[i].begin <= best; ++i) {
        sentence = static_cast<int>(i);
    }
    return sentence;
}

bool ReadAlong::SeekToSentence(int index) {
    // Checked against the cues, since the time comes from them. The -1 for a tap that met no
    // sentence ends here as well.
    if (index < 0 || index >= static_cast<int>(cues_.size())) {
        return false;
    }
    onSeek.Raise(cues_[static_cast<std::size_t>(index)].seconds);
    return true;
}

void ReadAlong::OnClick() {
    const toolkit::UiCamera* camera = toolkit::UiCamera::Current();
    if (!camera) {
        return;
    }
    const engine::Vector2 point = camera->PointerWorldPosition();
    SeekToSentence(SentenceAt({point.x, point.y, 0}));
}
