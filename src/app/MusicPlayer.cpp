#include "app/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "app/LabelKey.h"
#include "app/ObjectState.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "app/UIMainScreen.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "toolkit/Button.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"
#include "toolkit/Utf8.h"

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

void KeepScreenAwake(bool awake) {
    engine::Platform::Current().SetKeepScreenAwake(awake);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\n' || c == U'\r' || c == U'\t' || c == U'\u00a0';
}

}  // namespace

bool MusicPlayer::CuesFitText(const std::vector<Cue>& cues, const std::u32string& text) {
    const auto size = static_cast<int>(text.size());
    // The character before position `at`.
    const auto before = [&text](int at) { return text[static_cast<std::size_t>(at - 1)]; };
    const auto isOneOf = [](char32_t c, std::u32string_view set) {
        return set.find(c) != std::u32string_view::npos;
    };
    for (std::size_t i = 1; i < cues.size(); ++i) {
        int at = cues[i].offset;
        if (at <= 0 || at >= size || !IsSpace(before(at))) {
            return false;
        }
        while (at > 0 && IsSpace(before(at))) {
            --at;
        }
        while (at > 0 && isOneOf(before(at), U"\"»”)")) {
            --at;
        }
        if (at <= 0 || !isOneOf(before(at), U".!?…")) {
            return false;
        }
    }
    return true;
}

std::string MusicPlayer::GetSecondsAsTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    const double whole = std::min<double>(seconds, 1e9);
    const auto minutes = static_cast<long long>(std::floor(whole / 60));
    const auto secs = static_cast<int>(std::floor(std::fmod(whole, 60.0)));
    return std::to_string(minutes) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

void MusicPlayer::Awake() {
    onStop_ = SoundManager::onStop().Connect([this] { OnStop(); });
    onLanguageChanged_ =
        Session::onSettingsLanguageChanged().Connect([this] { OnSettingsLanguageChanged(); });
}

void MusicPlayer::OnDestroyed() {
    onStop_.Disconnect();
    onLanguageChanged_.Disconnect();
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
    dataRecod_ = std::move(dataRecod);
    trackId = dataRecod_->TrackId();
    SetLabelKey(titleLabel.Get(), trackId);
    SetLabelKey(textLabel.Get(), dataRecod_->TrackTextId());
    if (textUiScrollView) {
        textUiScrollView->ResetPosition();
    }
    currentIndex = index;
    engaged_ = false;
    cues_.clear();
    sentencesStale_ = true;

    audioClip = SoundManager::LoadAudioClipFromResources(SelectableSongItem::ClipPath(*dataRecod_));
    if (!audioClip) {
        engine::Log::Error("Audio clip not found!", Name());
        return;
    }
    SoundManager::PrepareMusicPlayAudioClip(audioClip);
    audiClipSeconds = GetSecondsAsTime(static_cast<float>(audioClip->Length()));
    LoadCues(*dataRecod_);
}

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
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(0);
    }
    SoundManager::SetMusicTime(0);
    const auto list = Config::ListByType(Session::selectedGameType);
    if (list->empty()) {
        engine::Log::Warning("MusicPlayer: the selected kind has no games to play next", Name());
        return;
    }
    if (index < 0 || index >= static_cast<int>(list->size())) {
        index = 0;
    }
    currentIndex = index;
    SetData(GameType::None, index, (*list)[static_cast<std::size_t>(index)], false);
    Play();
}

void MusicPlayer::Stop() {
    SoundManager::StopMusic();
    SetButtonSprite(BUTTON_PLAY_ICON);
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(0);
    }
    SoundManager::SetMusicTime(0);
    engaged_ = false;
    // Nothing plays any more, so the screen may sleep again.
    KeepScreenAwake(false);
}

void MusicPlayer::OnStop() {
    Stop();
    SetButtonSprite(BUTTON_REPLAY_ICON);
    if (playNextGridRequiredReposite && playNextGrid) {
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
    const bool hideText = textViewWidget && !textViewWidget->ActiveSelf();
    SetData(GameType::None, currentIndex, dataRecod_, hideText);
    if (!hideText) {
        if (textUiScrollView) {
            textUiScrollView->ResetPosition();
        }
    } else {
        requiredRestTextViewPosition = true;
    }
}

void MusicPlayer::SeekBy(double seconds) {
    if (!audioClip) {
        return;
    }
    const double target = std::clamp(SoundManager::MusicTime() + seconds, 0.0, audioClip->Length());
    SoundManager::SetMusicTime(target);
    engaged_ = true;
}

void MusicPlayer::Update() {
    if (audioClip) {
        const double length = audioClip->Length();
        if (musicSlider && musicSliderState && musicSliderState->isPressed) {
            SoundManager::SetMusicTime(musicSlider->Value() * length);
        } else if (musicSlider && length > 0) {
            musicSlider->SetValueWithoutNotify(
                static_cast<float>(SoundManager::MusicTime() / length));
        }
        if (timeLabel) {
            timeLabel->SetText(GetSecondsAsTime(static_cast<float>(SoundManager::MusicTime())) +
                               " / " + audiClipSeconds);
        }
    }
    FollowVoice();
}

// ---- following the voice ------------------------------------------------------------------

std::vector<MusicPlayer::Cue> MusicPlayer::ParseCues(const std::string& text) {
    std::vector<Cue> cues;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double seconds = 0;
        long long offset = 0;
        if (!(fields >> seconds >> offset) || !std::isfinite(seconds) || seconds < 0 ||
            offset < 0 || offset > std::numeric_limits<int>::max()) {
            continue;
        }
        cues.push_back({seconds, static_cast<int>(offset)});
    }
    std::stable_sort(cues.begin(), cues.end(),
                     [](const Cue& a, const Cue& b) { return a.seconds < b.seconds; });
    return cues;
}

std::string MusicPlayer::Highlight(const std::u32string& text, Range range) {
    const int size = static_cast<int>(text.size());
    const int begin = std::clamp(range.begin, 0, size);
    const int end = std::clamp(range.end, begin, size);
    if (begin == end) {
        return toolkit::EncodeUtf8(text);
    }
    const std::u32string_view all(text);
    return toolkit::EncodeUtf8(all.substr(0, begin)) + "[" + kHighlightColor + "]" +
           toolkit::EncodeUtf8(all.substr(begin, end - begin)) + "[-]" +
           toolkit::EncodeUtf8(all.substr(end));
}

void MusicPlayer::LoadCues(const DataRecod& game) {
    cues_.clear();
    sentencesStale_ = true;
    const auto file = engine::Resources::FindFile(SelectableSongItem::ClipPath(game), {".cues"});
    if (!file) {
        return;  // the text shows without highlights
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(*file, error);
    if (error || bytes > kMaxCueFileBytes) {
        engine::Log::Warning("MusicPlayer: cannot read the cues " + file->string(), Name());
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    cues_ = ParseCues(text.str());
}

MusicPlayer::Range MusicPlayer::CurrentSentenceRange() const {
    if (currentSentence_ < 0 || currentSentence_ >= static_cast<int>(sentences_.size())) {
        return {};
    }
    return sentences_[static_cast<std::size_t>(currentSentence_)];
}

void MusicPlayer::FollowVoice() {
    toolkit::Label* label = textLabel.Get();
    if (!label) {
        currentSentence_ = -1;
        return;
    }
    if (label->Text() != shownText_) {
        // Someone else (its Localize) wrote the label: that is the plain text now.
        plainText_ = label->Text();
        plainCodePoints_ = toolkit::DecodeUtf8(plainText_);
        shownText_ = plainText_;
        shownSentence_ = -1;
        sentencesStale_ = true;
    }
    if (sentencesStale_) {
        sentencesStale_ = false;
        sentences_.clear();
        const int size = static_cast<int>(plainCodePoints_.size());
        const bool fits = CuesFitText(cues_, plainCodePoints_);
        if (!fits && !cues_.empty() && !plainText_.empty()) {
            engine::Log::Info(
                "MusicPlayer: the text is not the one the track speaks; it is "
                "shown without following the voice",
                Name());
        }
        for (std::size_t i = 0; fits && i < cues_.size() && cues_[i].offset < size; ++i) {
            const int begin = cues_[i].offset;
            int end = i + 1 < cues_.size() ? std::clamp(cues_[i + 1].offset, begin, size) : size;
            while (end > begin && IsSpace(plainCodePoints_[static_cast<std::size_t>(end - 1)])) {
                --end;
            }
            sentences_.push_back({begin, end});
        }
        shownSentence_ = -2;  // redraw
    }

    int sentence = -1;
    if (engaged_ && audioClip) {
        const double now = SoundManager::MusicTime() + kCueTolerance;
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
    if (sentence >= 0) {
        KeepSentenceInSight();
    }
}

void MusicPlayer::KeepSentenceInSight() {
    toolkit::Label* label = textLabel.Get();
    toolkit::ScrollView* view = textUiScrollView.Get();
    toolkit::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!label || !panel || !label->IsActiveAndEnabled() || view->IsDragging()) {
        return;
    }
    const Range range = CurrentSentenceRange();
    const auto& glyphs = label->Glyphs();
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
    if (top <= windowTop && bottom >= windowTop - window.height * kSightLowest) {
        return;  // already in sight
    }
    // Moving the content up by d moves the window down over it by d.
    const float move = windowTop - window.height * kSightMargin - top;
    const engine::Vector3 scale = viewSpace.LocalScale();
    view->MoveRelative({0, move * scale.y});
    if (view->restrictWithinPanel) {
        view->RestrictWithinBounds(true);
    }
}

int MusicPlayer::SentenceAt(engine::Vector3 world) {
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
        const float dx = std::max({x0 - local.x, 0.0f, local.x - x1});
        const float dy = std::max({y0 - local.y, 0.0f, local.y - y1});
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
    for (std::size_t i = 0; i < sentences_.size() && sentences_[i].begin <= best; ++i) {
        sentence = static_cast<int>(i);
    }
    return sentence;
}

bool MusicPlayer::SeekToSentence(int index) {
    if (!audioClip || index < 0 || index >= static_cast<int>(cues_.size())) {
        return false;
    }
    const double length = audioClip->Length();
    const double target = std::clamp(cues_[static_cast<std::size_t>(index)].seconds, 0.0, length);
    SoundManager::SetMusicTime(target);
    if (musicSlider && length > 0) {
        musicSlider->SetValueWithoutNotify(static_cast<float>(target / length));
    }
    engaged_ = true;
    return true;
}
