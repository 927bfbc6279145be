// The track player follows the voice in the text: the sentence being spoken is lit and kept
// in sight, and a tap on a sentence moves the track there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ScreensFixture.h"
#include "catalogue/Config.h"
#include "engine/Utf8.h"
#include "engine/core/Resources.h"
#include "localization/LocalizationsDownloader.h"
#include "support/HeadlessWorld.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/TextLayout.h"

namespace screens_test {
namespace {

// Plays the WhatIf track on the virtual clock and compares the lit sentence with the cue file,
// which the tests read for themselves. A cue pairs a time in seconds with the place of a character
// in the text, and sentences carry the same index as their cues. Those places count characters,
// not bytes, so texts are decoded before they are cut or checked. OpenWhatIf has to come before
// any helper that uses the text label or its sentences. The plain tests at the end check the baked
// files, the parser and the markup without a screen.
class MusicPlayerCuesTest : public ScreensFixture {
protected:
    // The cues as the bake wrote them.
    static std::vector<ReadAlong::Cue> FileCues() {
        const auto file = engine::Resources::FindFile("English/WhatIf", {".cues"});
        std::ifstream in(*file);
        std::stringstream text;
        text << in.rdbuf();
        return ReadAlong::ParseCues(text.str());
    }
    // Plays on to just after the start of sentence `index`.
    void PlayInto(const std::vector<ReadAlong::Cue>& cues, int index) {
        // PlayOn takes a span, not a position, so the current time is subtracted. At 5.0 seconds,
        // a cue at 12.0 gives a span of 7.2. Sentences must therefore be visited in rising order,
        // or the span turns negative.
        PlayOn(cues[index].seconds + 0.2 - SoundManager::MusicTime());
    }
    std::string Plain() const { return toolkit::LocalizationTable::Get("config.TrackText_WhatIf"); }
    // The text of sentence `index`, as the label counts characters.
    std::string SentenceText(int index) const {
        const auto range = readAlong->Sentences()[index];
        return engine::EncodeUtf8(
            engine::DecodeUtf8(Plain()).substr(range.begin, range.end - range.begin));
    }
    // Where the first glyph of sentence `index` sits on the screen.
    engine::Vector2 ScreenPointOf(int index) {
        const auto range = readAlong->Sentences()[index];
        for (const auto& glyph : text->Glyphs()) {
            // Takes the first glyph at or after the sentence's start, so a start character without
            // a glyph of its own does not end the search.
            if (glyph.index >= range.begin) {
                const auto& q = glyph.quad.position;
                // The middle of two opposite corners is the centre of the glyph. It is in the
                // label's own space, so it goes through the transform first and then to the
                // screen.
                const engine::Vector3 world = text->GetTransform().TransformPoint(
                    {(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2, 0});
                return toolkit::Root::All().front()->WorldToScreen(world);
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, hence the zero
        // point returned after it.
        ADD_FAILURE() << "no glyph for sentence " << index;
        return {};
    }
    // Whether the first glyph of the current sentence is on the screen inside `frame`, the
    // text's window as the screen put it.
    bool CurrentSentenceInSight(const ScreenRect& frame) {
        const auto range = readAlong->CurrentSentenceRange();
        for (const auto& glyph : text->Glyphs()) {
            if (glyph.index >= range.begin) {
                const auto& q = glyph.quad.position;
                const engine::Vector2 top = toolkit::Root::All().front()->WorldToScreen(
                    text->GetTransform().TransformPoint({q[1].x, q[1].y, 0}));
                const engine::Vector2 bottom = toolkit::Root::All().front()->WorldToScreen(
                    text->GetTransform().TransformPoint({q[0].x, q[0].y, 0}));
                // Both the upper and the lower corner must lie inside, so a line cut by the
                // window's edge counts as out of sight.
                return frame.Contains(top.x, top.y) && frame.Contains(bottom.x, bottom.y);
            }
        }
        return false;
    }
};

TEST_F(MusicPlayerCuesTest, TheSpokenSentenceIsLitAndKeptInSightAsTheTrackPlays) {
    OpenWhatIf();
    // Measured once, before the text begins to scroll, and used for all the sentences below.
    const ScreenRect frame = ClipOf(*textView);
    const auto cues = FileCues();
    // Sentence 11 is visited below, so at least 12 cues are needed. ASSERT stops the test before
    // an index runs past the end.
    ASSERT_GE(cues.size(), 12u);
    ASSERT_EQ(readAlong->Cues().size(), cues.size());
    EXPECT_EQ(readAlong->CurrentSentence(), -1) << "nothing lit before the track starts";
    EXPECT_EQ(text->Text(), Plain());

    Click(playButton);
    for (int index : {0, 3, 11, static_cast<int>(cues.size()) - 1}) {
        SCOPED_TRACE(index);
        PlayInto(cues, index);
        EXPECT_EQ(readAlong->CurrentSentence(), index);
        EXPECT_EQ(toolkit::StripMarkup(text->Text()), Plain()) << "only markup was added";
        // Searching for the tag together with the sentence shows that this sentence is lit, from
        // its first character to its last, and not merely that something is.
        EXPECT_NE(text->Text().find("[ffd75e]" + SentenceText(index) + "[-]"), std::string::npos);
        EXPECT_TRUE(CurrentSentenceInSight(frame));
    }
    EXPECT_GT(textView->DragAmount().y, 0.5f) << "the last sentences lie far down the text";

    Click(playButton);  // paused: the sentence stays lit
    EXPECT_EQ(readAlong->CurrentSentence(), static_cast<int>(cues.size()) - 1);
    Click(playBack);  // stopped: the text is plain again
    // Entry 8 is WhatIf again. The same game is opened anew, so a highlight left over from the
    // stopped run would show up here.
    Click(&EntryButton(*Entries(selectionGrid)[8]));
    EXPECT_EQ(readAlong->CurrentSentence(), -1);
    EXPECT_EQ(text->Text(), Plain());
}

TEST_F(MusicPlayerCuesTest, TappingASentenceMovesTheTrackToItsStart) {
    OpenWhatIf();
    const auto cues = FileCues();
    Click(playButton);
    world.Advance(2);
    Click(playButton);          // paused: a tap moves the track, it stays paused
    for (int index : {3, 1}) {  // both in sight at the start of the text
        SCOPED_TRACE(index);
        const engine::Vector2 point = ScreenPointOf(index);
        // Press and release each get a frame of their own, at the same point, so the gesture is a
        // tap and not a drag of the text.
        camera->PointerDown(point);
        world.Step();
        camera->PointerUp(point);
        world.Step();
        EXPECT_NEAR(SoundManager::MusicTime(), cues[index].seconds, 0.01);
        EXPECT_EQ(readAlong->CurrentSentence(), index);
        EXPECT_FALSE(SoundManager::IsMusicPlaying());
        // The slider holds a fraction of the track, so the cue's seconds are divided by the length
        // of the clip.
        EXPECT_NEAR(slider->Value(), cues[index].seconds / player->audioClip->Length(), 0.002);
    }
    // Valid sentences run from 0 to size() - 1; one past the end and -1 are refused instead of
    // being moved to the nearest.
    EXPECT_FALSE(readAlong->SeekToSentence(static_cast<int>(cues.size())));
    EXPECT_FALSE(readAlong->SeekToSentence(-1));
    EXPECT_EQ(readAlong->SentenceAt({0, -50000, 0}), static_cast<int>(cues.size()) - 1)
        << "far below the text is its last sentence";
    EXPECT_EQ(readAlong->SentenceAt({0, 50000, 0}), 0);
}

TEST_F(MusicPlayerCuesTest, ATrackWithoutCuesShowsItsTextPlainly) {
    // The file has to be gone before the game is opened, since the cues are loaded along with it.
    UseResourcesWithout({"English/WhatIf.cues"});
    OpenWhatIf();
    Click(playButton);
    PlayOn(20);
    EXPECT_TRUE(readAlong->Cues().empty());
    EXPECT_EQ(readAlong->CurrentSentence(), -1);
    EXPECT_EQ(text->Text(), Plain());
    EXPECT_FALSE(readAlong->SeekToSentence(0));
    // With no sentences there is no nearest one to give, so a point in the text yields -1 instead
    // of 0.
    EXPECT_EQ(readAlong->SentenceAt({0, 0, 0}), -1);
}

// A game text downloaded afresh no longer matches the spoken track: it is shown as it is,
// and no sentence is lit that the voice does not say.
TEST_F(MusicPlayerCuesTest, ATextChangedSinceTheTrackWasSpokenIsNotFollowed) {
    OpenWhatIf();
    Click(playButton);
    PlayOn(5);
    // Something must be lit first; otherwise the -1 expected after the reload would prove nothing.
    ASSERT_GE(readAlong->CurrentSentence(), 0);

    const std::string fresh =
        "Rewritten by the translator. It is longer now, and says more. "
        "Much more than the voice.";
    // A small table with a heading row and one text. The quotes keep the comma inside the English
    // text from splitting it into two cells.
    LocalizationsDownloader::cachedBytes["Localization"] =
        "LanguageEnglish,English,Latvian,Russian\nconfig.TrackText_WhatIf,\"" + fresh +
        "\",Jauns.,Новый.\n";
    // The hook must be set before Reload, which is what fetches the table through it and so picks
    // up the cached bytes.
    toolkit::LocalizationTable::SetLoadHook(LocalizationsDownloader::customResourceLoad);
    toolkit::LocalizationTable::Reload();
    PlayOn(10);
    EXPECT_EQ(readAlong->CurrentSentence(), -1);
    EXPECT_EQ(text->Text(), fresh);
    EXPECT_TRUE(world.Log().Has(
        "MusicPlayer: the text is not the one the track speaks; it is shown without following "
        "the voice"));
}

TEST(MusicPlayerCueFileTest, TheBakedCuesFitTheirTextsAndAChangedTextDoesNot) {
    testing_support::HeadlessWorld world;
    Config::Init();
    int checked = 0;
    for (const char* language : {"English", "Latvian", "Russian"}) {
        toolkit::LocalizationTable::SetLanguage(language);
        for (GameType kind : {GameType::Gumption, GameType::Imagination, GameType::Education}) {
            for (const auto& game : *Config::ListByType(kind)) {
                SCOPED_TRACE(std::string(language) + "/" + game->Id);
                const auto file =
                    engine::Resources::FindFile(std::string(language) + "/" + game->Id, {".cues"});
                // Stops here when a file is missing, because the next line dereferences the
                // result.
                ASSERT_TRUE(file);
                std::ifstream in(*file);
                std::stringstream cues;
                cues << in.rdbuf();
                const std::u32string text =
                    engine::DecodeUtf8(toolkit::LocalizationTable::Get(game->TrackTextId()));
                EXPECT_TRUE(ReadAlong::CuesFitText(ReadAlong::ParseCues(cues.str()), text));
                ++checked;
            }
        }
    }
    // 38 games in three languages make 114 files. Without this count, empty lists would let the
    // loops pass with nothing checked.
    EXPECT_EQ(checked, 38 * 3);
    // In the first text the sentences begin at characters 0, 4 and 11, and the closing quote after
    // "Yes!" does not hide the sentence's end. In the second, character 11 starts the word "no"
    // but no sentence ends before it. The third has only 8 characters, so 11 lies beyond it.
    const std::vector<ReadAlong::Cue> cues = {{0, 0}, {2, 4}, {4, 11}};
    EXPECT_TRUE(ReadAlong::CuesFitText(cues, U"Hi. «Yes!» No."));
    EXPECT_FALSE(ReadAlong::CuesFitText(cues, U"Hi. Yes, a no."));
    EXPECT_FALSE(ReadAlong::CuesFitText(cues, U"Hi. Yes!"));
    EXPECT_FALSE(ReadAlong::CuesFitText(cues, U""));
}

TEST(MusicPlayerCueFileTest, ReadsWhatReadsAndSkipsTheRest) {
    const auto cues = ReadAlong::ParseCues(
        "0.000 0\r\n3.250 40\nnot a cue\n5.5 -1\n\n  nan 3\n1e400 2\n2.000 20 extra\n-1 4\n"
        "7.5 99999999999\n");
    // Three lines survive: 0.000, 3.250 and 2.000, whose trailing word is ignored. They come back
    // in order of time, so 2.0 precedes 3.25. Dropped are words, blanks, negative numbers, nan, a
    // time too large for a double and an offset too large for a 32-bit integer.
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].offset, 0);
    EXPECT_EQ(cues[1].seconds, 2.0);
    EXPECT_EQ(cues[1].offset, 20);
    EXPECT_EQ(cues[2].offset, 40);
    EXPECT_TRUE(ReadAlong::ParseCues("").empty());
    // The range is half open and counts characters: 4 to 7 covers the three of "Ёж!", although
    // they take more bytes. A range starting past the end leaves the text without markup.
    EXPECT_EQ(ReadAlong::Highlight(U"Hi. Ёж!", {4, 7}), "Hi. [ffd75e]Ёж![-]");
    EXPECT_EQ(ReadAlong::Highlight(U"Hi.", {5, 9}), "Hi.");
}

}  // namespace
}  // namespace screens_test
