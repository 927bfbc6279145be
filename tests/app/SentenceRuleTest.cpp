// The one sentence rule: the bake cuts a text into spoken sentences by it, and the play screen
// follows a track only when its cues start exactly those sentences.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReadAlong.h"
#include "engine/Utf8.h"
#include "engine/core/Resources.h"
#include "support/HeadlessWorld.h"
#include "toolkit/LocalizationTable.h"

namespace {

// Holds the splitter to three references in turn: the marks in the rule file, texts cut by hand,
// and a baked track. SentenceStarts gives the offsets where sentences begin, and CuesFitText
// accepts a set of cues when it is empty or its offsets are exactly those. Offsets count code
// points, not bytes, so UTF-8 text is decoded before it is measured. Marks are compared as sets,
// which makes their order and repeats irrelevant.
std::set<char32_t> AsSet(std::u32string_view marks) {
    return {marks.begin(), marks.end()};
}

TEST(SentenceRuleTest, ThePlayersMarksAreTheOnesTheRuleFileLists) {
    std::ifstream in(std::string(MERRYLARKS_SOURCE_RESOURCES) + "/SentenceRule.txt");
    ASSERT_TRUE(in) << "no SentenceRule.txt";
    std::map<std::string, std::set<char32_t>> listed;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, point;
        // Blank lines, lines with a single field and # comments are skipped. Text after the second
        // field is ignored.
        if (!(fields >> kind >> point) || kind.front() == '#') {
            continue;
        }
        ASSERT_EQ(point.rfind("U+", 0), 0u) << line;
        // The prefix is cut off and the rest read as hexadecimal: U+2026 becomes 0x2026, the
        // ellipsis.
        listed[kind].insert(static_cast<char32_t>(std::stoul(point.substr(2), nullptr, 16)));
    }
    EXPECT_EQ(listed["end"], AsSet(ReadAlong::kSentenceEnds));
    EXPECT_EQ(listed["close"], AsSet(ReadAlong::kSentenceCloses));
    EXPECT_EQ(listed["space"], AsSet(ReadAlong::kSentenceSpaces));
    // A fourth kind in the rule file fails here, so a new kind cannot be added without teaching it
    // to the player.
    EXPECT_EQ(listed.size(), 3u);
}

TEST(SentenceRuleTest, ASentenceEndsAtAnEndMarkItsClosingMarksAndSpaces) {
    struct Case {
        std::u32string text;
        std::vector<int> starts;
    };
    // In the first text the full stop is at 2, so the next sentence starts at 4, after the space;
    // its closing mark at 9 and the space at 10 still belong to it, which gives 11. Without a
    // space after the end mark there is no cut, as in 3.5. Leading blanks move the first start,
    // and a blank text has none.
    const Case cases[] = {
        {U"Hi. «Yes!» No.", {0, 4, 11}},
        {U"Viņš iesaucas: „Pūt, vējiņi!“\nLai uzvarētu.", {0, 30}},  // Latvian „…“
        {U"She said “Stop.” Then went.", {0, 17}},                   // English “…”
        {U"He said \"Go.\" (Quietly.) Off.", {0, 14, 25}},
        {U"  Lead. \n\n Next", {2, 11}},
        {U"Wow?! Yes… no.\u00a0End", {0, 6, 11, 15}},
        {U"Kas būtu, ja...? Tad 3.5 m. Beigas.", {0, 17, 28}},
        {U"No space.“Here.", {0}},
        {U"End.   ", {0}},
        {U"", {}},
        {U" \n ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EncodeUtf8(c.text));
        EXPECT_EQ(ReadAlong::SentenceStarts(c.text), c.starts);
    }
}

TEST(SentenceRuleTest, CuesMustStartEverySentenceAndNoOther) {
    const std::u32string text = U"Hi. «Yes!» No.";
    using Cues = std::vector<ReadAlong::Cue>;
    // The second number of a cue is its text offset, and these match the starts 0, 4 and 11. The
    // failing sets below drop a start, add one at 8, or move the first to 1.
    EXPECT_TRUE(ReadAlong::CuesFitText(Cues{{0, 0}, {2, 4}, {4, 11}}, text));
    EXPECT_TRUE(ReadAlong::CuesFitText(Cues{}, text)) << "no cues: nothing to follow";
    EXPECT_FALSE(ReadAlong::CuesFitText(Cues{{0, 0}, {4, 11}}, text)) << "two sentences in a cue";
    EXPECT_FALSE(ReadAlong::CuesFitText(Cues{{0, 0}, {2, 4}}, text)) << "the last one missing";
    EXPECT_FALSE(ReadAlong::CuesFitText(Cues{{0, 0}, {2, 4}, {3, 8}, {4, 11}}, text));
    EXPECT_FALSE(ReadAlong::CuesFitText(Cues{{0, 1}, {2, 4}, {4, 11}}, text));
}

// The Latvian text of Guess the Song quotes a song „Pūt, vējiņi!“ at a sentence's end: the
// baked track speaks it as a sentence of its own, and the player follows every cue.
TEST(SentenceRuleTest, TheLatvianGuessTheSongTrackHasACueForEverySentence) {
    testing_support::HeadlessWorld world;
    toolkit::LocalizationTable::SetLanguage("Latvian");
    const std::u32string text =
        engine::DecodeUtf8(toolkit::LocalizationTable::Get("config.TrackText_GuessTheSong"));
    const auto file = engine::Resources::FindFile("Latvian/GuessTheSong", {".cues"});
    ASSERT_TRUE(file);
    std::ifstream in(*file);
    std::stringstream lines;
    lines << in.rdbuf();
    const auto cues = ReadAlong::ParseCues(lines.str());

    std::vector<int> offsets;
    for (const auto& cue : cues) {
        offsets.push_back(cue.offset);
    }
    // Comparing the lists shows which offset is wrong, and it also rules out an empty cue list,
    // which CuesFitText would accept.
    EXPECT_EQ(offsets, ReadAlong::SentenceStarts(text));
    EXPECT_TRUE(ReadAlong::CuesFitText(cues, text));
    EXPECT_EQ(cues.size(), 18u);
    const auto quote = text.find(U"vējiņi!\u201c\nLai uzvarētu");
    ASSERT_NE(quote, std::u32string::npos);
    // The found position is that of the song's last word. The nine code points of that word, its
    // two marks and the line break lead to the first letter of the next sentence.
    const int next = static_cast<int>(quote + std::u32string_view(U"vējiņi!\u201c\n").size());
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), next), offsets.end())
        << "the sentence after the song starts a cue of its own";
}

}  // namespace
