// Broken UTF-8 through each part of the app that counts characters: a label, Utils, the table
// downloader's first-word check and both formatters must see the same characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "localization/LocalizationsDownloader.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/TextFormat.h"
#include "util/Utils.h"

namespace {

// One broken text together with the count that every counter under test has to give for it. The
// name goes into the failure trace, since the bytes themselves would be hard to read there.
struct Hostile {
    const char* name;
    std::string text;
    std::size_t characters;  // by the one rule: each maximal invalid subsequence is one
};

const std::vector<Hostile>& HostileStrings() {
    // E2 82 is a good start that is cut off, so it counts once: 1 + "ab" = 3. ED may not be
    // followed by A0, so ED, A0 and 80 count one each: 3 + "a" and "z" = 5. The euro literal is
    // split in two because "ab" would otherwise be read as more hex digits of the escape.
    static const std::vector<Hostile> strings = {
        {"cut-off euro sign",
         "\xE2\x82"
         "ab",
         3},
        {"surrogate", "a\xED\xA0\x80z", 5},
        {"overlong slash, stray continuation", "\xC0\xAF\x80q", 4},
        {"cut off at the end", "ok\xF0\x9F\x98", 3},
    };
    return strings;
}

class Utf8AgreementTest : public ::testing::Test {
protected:
    // Has to stay above ui, whose initializer already asks the world for its scene.
    testing_support::HeadlessWorld world;
    engine::SceneObject& ui = world.GetScene().CreateRoot("UI");

    void SetUp() override { ui.AddComponent<toolkit::Root>(); }
};

TEST_F(Utf8AgreementTest, ALabelLaysOutTheCharactersThatTheRuleCounts) {
    toolkit::Label& label = ui.CreateChild("Label").AddComponent<toolkit::Label>();
    // Wide enough to keep each of these short texts on one line, which the check of Lines() relies
    // on.
    label.SetSize(2000, 100);
    for (const Hostile& h : HostileStrings()) {
        SCOPED_TRACE(h.name);
        label.SetText(h.text);
        ASSERT_EQ(label.Lines().size(), 1u);
        EXPECT_EQ(label.Lines()[0], engine::SanitizeUtf8(h.text));
        EXPECT_EQ(engine::CountUtf8(label.Lines()[0]), h.characters);
        ASSERT_FALSE(label.Glyphs().empty());
        // Glyph indexes start at 0, so the last one plus 1 is the count: three characters end at
        // index 2.
        EXPECT_EQ(static_cast<std::size_t>(label.Glyphs().back().index) + 1, h.characters);
    }
}

TEST_F(Utf8AgreementTest, UtilsCountsAndCutsTheSameCharacters) {
    for (const Hostile& h : HostileStrings()) {
        SCOPED_TRACE(h.name);
        const int last = static_cast<int>(h.characters) - 1;
        const std::string lastCharacter(1, h.text.back());
        // The last text ends in the byte 98, a piece of a broken character and not a character to
        // search for, so the lookup is left out there.
        if (static_cast<unsigned char>(h.text.back()) < 0x80) {
            EXPECT_EQ(Utils::LastIndexOfAny(h.text, lastCharacter), last);
        }
        std::string whole = h.text;
        Utils::LimitLength(whole, last + 1);
        EXPECT_EQ(whole, h.text);
        std::string cut = h.text;
        // One character less has to drop the whole broken sequence: "ok" plus F0 9F 98 cut to 2
        // leaves "ok". The prefix check below shows that the bytes kept are unchanged.
        Utils::LimitLength(cut, last);
        EXPECT_EQ(engine::CountUtf8(cut), h.characters - 1);
        EXPECT_EQ(h.text.substr(0, cut.size()), cut);

        const std::vector<std::uint8_t> bytes(h.text.begin(), h.text.end());
        EXPECT_EQ(Utils::GetString(bytes), engine::SanitizeUtf8(h.text));
        EXPECT_EQ(engine::CountUtf8(Utils::GetString(bytes)), h.characters);
    }
}

TEST_F(Utf8AgreementTest, BothFormattersPadByTheSameCount) {
    for (const Hostile& h : HostileStrings()) {
        SCOPED_TRACE(h.name);
        // Width 8 is filled by characters, not bytes: the surrogate text counts 5 and gets 3
        // spaces. The broken bytes come out as they went in. A new text may have at most 8
        // characters, or this unsigned subtraction wraps.
        const std::string expected = std::string(8 - h.characters, ' ') + h.text + "|";
        EXPECT_EQ(Utils::Format("{0,8}|", {h.text}), expected);
        const std::string args[] = {h.text};
        EXPECT_EQ(toolkit::FormatText("{0,8}|", args), expected);
    }
}

TEST_F(Utf8AgreementTest, TheDownloadersFirstWordTakesTheSameCharacters) {
    const std::string firstWord = LocalizationsDownloader::kFirstWord;
    for (const Hostile& h : HostileStrings()) {
        SCOPED_TRACE(h.name);
        // Without this, a message from the text before could satisfy the check.
        world.Log().Clear();
        const std::string table = h.text + firstWord + ",English,Latvian,Russian\nk,a,b,c\n";
        EXPECT_FALSE(LocalizationsDownloader::ValidLocalizationText(table));
        // The first word is as many characters as "LanguageEnglish": the broken text and then
        // the rest of the word.
        const std::string start = h.text + firstWord.substr(0, firstWord.size() - h.characters);
        // With 3 broken characters, the first 12 letters of the 15-letter word follow, and 3 + 12
        // is again 15.
        EXPECT_TRUE(world.Log().Has(
            "First word mismatch for translation document! Must be always: " + firstWord +
            " But having: " + start));

        // Too short a text for a whole first word is a text of fewer characters.
        world.Log().Clear();
        // One letter less than above: 3 + 11 = 14 characters, just under a whole first word.
        const std::string shortText =
            h.text + firstWord.substr(0, firstWord.size() - h.characters - 1);
        EXPECT_FALSE(LocalizationsDownloader::ValidLocalizationText(shortText));
        EXPECT_TRUE(world.Log().Has("First word in document is not " + firstWord));
    }
}

}  // namespace
