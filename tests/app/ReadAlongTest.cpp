// The game text read along with its track, on its own: which sentence a time lights, a tap
// asking for a sentence's start, and lighting only the text the track speaks; then in the
// app's own play menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ReadAlong.h"
#include "app/UIMainScreen.h"
#include "app/scene/StartScene.h"
#include "audio/SoundManager.h"
#include "catalogue/Config.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/ScrollView.h"
#include "toolkit/UiCamera.h"

namespace {

constexpr const char* kSpoken = "Hi. «Yes!» No.";
const std::vector<ReadAlong::Cue> kCues = {{0, 0}, {2, 4}, {4, 11}};

// Where the glyph of character `index` of the label sits on the screen.
engine::Vector2 ScreenPointOf(toolkit::Label& label, int index) {
    for (const auto& glyph : label.Glyphs()) {
        if (glyph.index == index) {
            const auto& q = glyph.quad.position;
            return toolkit::Root::All().front()->WorldToScreen(label.GetTransform().TransformPoint(
                {(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2, 0}));
        }
    }
    ADD_FAILURE() << "no glyph for character " << index;
    return {};
}

void Tap(testing_support::HeadlessWorld& world, toolkit::UiCamera& camera, engine::Vector2 point) {
    camera.PointerDown(point);
    world.Step();
    camera.PointerUp(point);
    world.Step();
}

// A scroll view with the text label and its read-along, the texts from a small table.
class ReadAlongTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld world;
    toolkit::UiCamera* camera = nullptr;
    toolkit::Label* label = nullptr;
    ReadAlong* readAlong = nullptr;
    std::vector<double> seeks;
    engine::ScopedConnection onSeek;

    void SetUp() override {
        toolkit::LocalizationTable::SetLoadHook([](const std::string&) {
            return std::optional<std::string>(std::string("LanguageEnglish,English\n") +
                                              "test.Spoken,\"" + kSpoken + "\"\n" +
                                              "test.Rewritten,\"Hi, yes and no.\"\n");
        });
        toolkit::LocalizationTable::SetLanguage("English");
        engine::SceneObject& ui = world.GetScene().CreateRoot("UI");
        ui.AddComponent<toolkit::Root>();
        camera = &ui.AddComponent<toolkit::UiCamera>();
        engine::SceneObject& view = ui.CreateChild("TextView");
        auto& panel = view.AddComponent<toolkit::Panel>();
        panel.SetClipping(toolkit::Clipping::SoftClip);
        panel.SetBaseClipRegion({0, 0, 600, 400});
        auto& scroll = view.AddComponent<toolkit::ScrollView>();
        engine::SceneObject& text = view.CreateChild("Text");
        label = &text.AddComponent<toolkit::Label>();
        label->SetSize(600, 60);
        label->SetPivot(toolkit::Pivot::Top);
        label->SetOverflow(toolkit::Overflow::ResizeHeight);
        label->SetFontSize(28);
        label->SetHitTarget(true);
        text.GetTransform().SetLocalPosition({0, 180, 0});
        readAlong = &text.AddComponent<ReadAlong>();
        readAlong->textLabel = *label;
        readAlong->textScrollView = scroll;
        onSeek = readAlong->onSeek.Connect([this](double seconds) { seeks.push_back(seconds); });
        world.Step();
    }
};

TEST_F(ReadAlongTest, ASentenceIsLitFromJustBeforeItsCueUntilTheNextCue) {
    readAlong->SetText("test.Spoken", kCues);
    const std::string plain = kSpoken;
    struct Case {
        std::optional<double> seconds;
        int sentence;
        std::string shown;
    };
    const Case cases[] = {
        {std::nullopt, -1, plain},  // the track not started: nothing lit
        {0.0, 0, "[ffd75e]Hi.[-] «Yes!» No."},
        {1.985, 0, "[ffd75e]Hi.[-] «Yes!» No."},
        {1.995, 1, "Hi. [ffd75e]«Yes!»[-] No."},  // within a hundredth before its cue
        {3.5, 1, "Hi. [ffd75e]«Yes!»[-] No."},
        {4.0, 2, "Hi. «Yes!» [ffd75e]No.[-]"},
        {500.0, 2, "Hi. «Yes!» [ffd75e]No.[-]"},  // past the last cue: the last sentence
        {1.0, 0, "[ffd75e]Hi.[-] «Yes!» No."},    // moved back
        {std::nullopt, -1, plain},                // stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds ? std::to_string(*c.seconds) : "no time");
        readAlong->SetTime(c.seconds);
        EXPECT_EQ(readAlong->CurrentSentence(), c.sentence);
        EXPECT_EQ(label->Text(), c.shown);
    }
    EXPECT_EQ(readAlong->Sentences(), (std::vector<ReadAlong::Range>{{0, 3}, {4, 10}, {11, 14}}))
        << "a sentence ends before the space that follows it";
}

TEST_F(ReadAlongTest, ATapOnASentenceAsksForTheTrackToMoveToItsStart) {
    readAlong->SetText("test.Spoken", kCues);
    readAlong->SetTime(std::nullopt);
    Tap(world, *camera, ScreenPointOf(*label, 12));  // the "o" of "No."
    Tap(world, *camera, ScreenPointOf(*label, 5));   // the "Y" of "Yes!"
    EXPECT_EQ(seeks, (std::vector<double>{4.0, 2.0}));
    EXPECT_EQ(readAlong->CurrentSentence(), -1) << "lit once the track is there, not before";
    EXPECT_EQ(label->Text(), kSpoken);

    // Without cues a tap asks for nothing.
    readAlong->SetText("test.Spoken", {});
    readAlong->SetTime(1.0);
    Tap(world, *camera, ScreenPointOf(*label, 5));
    EXPECT_EQ(seeks.size(), 2u);
}

// The label's Localize may write another text at any time (a fresh download, a language
// change): the cues light only the text they were cut for.
TEST_F(ReadAlongTest, SentencesAreLitOnlyWhileTheLabelShowsTheTextTheTrackSpeaks) {
    readAlong->SetText("test.Spoken", kCues);
    readAlong->SetTime(3.0);
    ASSERT_EQ(readAlong->CurrentSentence(), 1);

    auto* localize = label->Owner().GetComponent<toolkit::Localize>();
    ASSERT_TRUE(localize);
    localize->SetKey("test.Rewritten");
    readAlong->SetTime(3.0);
    EXPECT_EQ(readAlong->CurrentSentence(), -1);
    EXPECT_EQ(label->Text(), "Hi, yes and no.");
    EXPECT_TRUE(readAlong->Sentences().empty());
    EXPECT_TRUE(world.Log().Has(
        "MusicPlayer: the text is not the one the track speaks; it is shown without following "
        "the voice"));
    Tap(world, *camera, ScreenPointOf(*label, 5));
    EXPECT_TRUE(seeks.empty()) << "no sentence of the track to move to";

    localize->SetKey("test.Spoken");
    readAlong->SetTime(3.0);
    EXPECT_EQ(readAlong->CurrentSentence(), 1) << "the spoken text is back";
    EXPECT_EQ(label->Text(), "Hi. [ffd75e]«Yes!»[-] No.");

    // The same text written over the lit one (every label refreshes on a language event).
    toolkit::LocalizationTable::OnLocalize().Raise();
    ASSERT_EQ(label->Text(), kSpoken);
    readAlong->SetTime(3.0);
    EXPECT_EQ(label->Text(), "Hi. [ffd75e]«Yes!»[-] No.");
}

TEST_F(ReadAlongTest, ReadsTheCueFileBesideTheTrackAndRefusesAnOversizedOne) {
    testing_support::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "English");
    std::ofstream(folder.Path() / "English" / "Small.cues") << "2.0 4\n0.0 0\n";
    std::ofstream(folder.Path() / "English" / "Huge.cues") << std::string((1u << 20) + 1, '\n');
    engine::Resources::AddFolder(folder.Path());

    const auto cues = readAlong->LoadCues("English/Small");
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].offset, 0);
    EXPECT_EQ(cues[1].seconds, 2.0);
    EXPECT_TRUE(readAlong->LoadCues("English/Nowhere").empty());
    EXPECT_TRUE(readAlong->LoadCues("English/Huge").empty());
    EXPECT_TRUE(world.Log().Has("MusicPlayer: cannot read the cues " +
                                (folder.Path() / "English" / "Huge.cues").string()));
}

// The app's own play menu: its text is read along with the track, and a tap on a sentence
// moves the track there.
TEST(ReadAlongInTheAppTest, ThePlayMenuTextFollowsTheTrackAndATapMovesIt) {
    testing_support::HeadlessWorld world;
    RegisterStartScene();
    world.GetScene().LoadNow(kStartSceneName);
    world.Advance(2.5);
    UIMainScreen::instance->OnBtnClickPlayImagination();
    UIMainScreen::instance->OnBtnClickPlayMenu(GameType::Imagination, 8,
                                               Config::ListByType(GameType::Imagination)->at(8));
    world.Step();
    engine::SceneObject* text = world.Find("UI/Play/TextView/View/Text");
    ASSERT_NE(text, nullptr);
    auto* readAlong = text->GetComponent<ReadAlong>();
    auto* label = text->GetComponent<toolkit::Label>();
    ASSERT_TRUE(readAlong && label);
    ASSERT_GE(readAlong->Cues().size(), 4u);
    EXPECT_EQ(label->Text().find("[ffd75e]"), std::string::npos) << "nothing lit before play";

    UIMainScreen::instance->OnBtnClickPlayMusic();
    world.Advance(1);
    EXPECT_EQ(readAlong->CurrentSentence(), 0);
    EXPECT_EQ(label->Text().rfind("[ffd75e]", 0), 0u);

    UIMainScreen::instance->OnBtnClickPlayMusic();  // paused: a tap moves it, it stays paused
    const ReadAlong::Range third = readAlong->Sentences()[2];
    Tap(world, *toolkit::UiCamera::Current(), ScreenPointOf(*label, third.begin));
    EXPECT_NEAR(SoundManager::MusicTime(), readAlong->Cues()[2].seconds, 0.01);
    EXPECT_FALSE(SoundManager::IsMusicPlaying());
    EXPECT_EQ(readAlong->CurrentSentence(), 2);
}

}  // namespace
