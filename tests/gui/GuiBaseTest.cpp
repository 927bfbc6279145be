// The interface's shared services: the floating-text pool and its spawns, the one big text,
// the resize factor, the full-screen house ad's template by screen shape, and floating texts'
// own lives (fade, stagger, colours, running totals).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gui/AccumulatedNumber.h"
#include "gui/GuiBase.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/ScreenManager.h"
#include "gui/TextAnimation.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/UiCamera.h"
#include "toolkit/canvas/Canvas.h"

using engine::SceneObject;
using testing_support::HeadlessWorld;

namespace {

// The colours stand in this order in each text, so kind 0 is red, 1 is green and 2 is blue.
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

// Serves as a template's builder and is also called directly on objects that need a text of their
// own. The label sits on a child, so its position can move apart from the text's object.
void BuildText(SceneObject& root) {
    auto& text = root.AddComponent<TextAnimation>();
    text.textLabel = root.CreateChild("Label").AddComponent<toolkit::Label>();
    text.colors = {kRed, kGreen, kBlue};
}

// A scene with the interface's root, its camera and a template holder with a floating text.
struct GuiBaseTest : ::testing::Test {
    // The members below are built in this order, and each needs the one before: the scene comes
    // from the world, and the holder hangs under the UI object.
    HeadlessWorld world;
    SceneObject& ui = world.GetScene().CreateRoot("UI");
    SceneObject& patterns = ui.CreateChild("Templates");
    GuiBasePrefabs* prefabs = nullptr;

    GuiBaseTest() {
        // The portrait screen of 720 by 1280 equals the root's design size, so the interface
        // starts at a scale of 1 and one unit is one pixel.
        world.Facts().screenWidth = 720;
        world.Facts().screenHeight = 1280;
        ui.AddComponent<toolkit::Root>();
        ui.AddComponent<toolkit::UiCamera>();
        // The holder is inactive, so the patterns cloned under it are inactive in the hierarchy
        // and serve only as sources for copies.
        patterns.SetActive(false);
        engine::Resources::RegisterTemplate("test/Text", BuildText);
        engine::Resources::RegisterTemplate("test/Big", BuildText);
        prefabs = &ui.AddComponent<GuiBasePrefabs>();
        prefabs->GuiCamera = ui.GetComponent<toolkit::UiCamera>();
        prefabs->uiRoot2D = ui.GetComponent<toolkit::Root>();
        prefabs->floatingTextPrefab = Pattern("test/Text");
        prefabs->floatingTextRedPrefab = Pattern("test/Big");
        // This comes after the fields are filled, so that it finds them set. Tests may still
        // change a field later: the spawns look at the holder's fields when they are called, not
        // at a copy made here.
        prefabs->ManualAwake();
    }

    // Clones the registered template under the inactive holder. The scene owns the clone, and the
    // caller gets a plain pointer to its text component.
    TextAnimation* Pattern(const char* path) {
        SceneObject* copy = engine::Clone(*engine::Resources::LoadTemplate(path), &patterns);
        return copy->GetComponent<TextAnimation>();
    }

    // `n` texts from the pool, a frame apart so that each has started (is busy) before the next.
    std::vector<TextAnimation*> Busy(int n) {
        std::vector<TextAnimation*> texts;
        for (int i = 0; i < n; ++i) {
            texts.push_back(GuiBase::GetFloatingText());
            world.Step();
        }
        return texts;
    }

    // Copies the pool's order as plain pointers, so that tests can compare whole lists. The oldest
    // text is at the front and the one handed out last is at the back.
    static std::vector<TextAnimation*> Pool() {
        std::vector<TextAnimation*> pool;
        for (const auto& text : GuiBase::floatingTextList) {
            pool.push_back(text.Get());
        }
        return pool;
    }
};

}  // namespace

// ---- the pool ----------------------------------------------------------------------------------

TEST_F(GuiBaseTest, TwentyFourBusyTextsMakeTheTwentyFifthRecycleTheOldest) {
    const std::vector<TextAnimation*> texts = Busy(24);
    // This pins the order as well as the count: new texts are added at the end, which is what
    // makes the front one the oldest.
    ASSERT_EQ(Pool(), texts);
    for (TextAnimation* text : texts) {
        ASSERT_FALSE(text->IsIdle());
        EXPECT_EQ(text->Owner().Parent(), &ui) << "floating texts live under the UI root";
    }
    TextAnimation* recycled = GuiBase::GetFloatingText();
    EXPECT_EQ(recycled, texts.front());
    EXPECT_EQ(Pool().size(), 24u);
    EXPECT_EQ(Pool().back(), recycled);
    // Recycling moves the front entry to the back, so the second text is now the next in line and
    // the pool stays at 24.
    EXPECT_EQ(Pool().front(), texts[1]);
    EXPECT_FALSE(recycled->IsIdle()) << "restarted, its old life cut short";
}

TEST_F(GuiBaseTest, TheLastIdleTextIsReusedAndMovesToTheEnd) {
    const std::vector<TextAnimation*> texts = Busy(8);
    texts[2]->Close();
    texts[5]->Close();
    TextAnimation* reused = GuiBase::GetFloatingText();
    // Both 2 and 5 are idle, and the search takes the one nearest the end of the list.
    EXPECT_EQ(reused, texts[5]);
    EXPECT_EQ(Pool().size(), 8u);
    EXPECT_EQ(Pool().back(), texts[5]);
    // No frame has passed since the request, so a reused text has to count as busy at once.
    // Otherwise the next request could hand out the same one again.
    EXPECT_FALSE(reused->IsIdle());
    // The next request takes the other idle one before it makes a new text.
    EXPECT_EQ(GuiBase::GetFloatingText(), texts[2]);
    EXPECT_EQ(Pool().size(), 8u);
}

TEST_F(GuiBaseTest, ColoredNumbersShowTheMultiplierOnlyAboveOne) {
    struct Case {
        int resources;
        int multiplier;
        const char* text;
    };
    // A multiplier of 0 or 1 leaves the plain number. From 2 up it is added in half-clear white
    // markup, and a negative number keeps its sign.
    for (const Case& c : {Case{25, 0, "25"}, Case{25, 1, "25"}, Case{25, 3, "25 [ffffffaa]x3[-]"},
                          Case{-4, 2, "-4 [ffffffaa]x2[-]"}}) {
        SCOPED_TRACE(c.text);
        TextAnimation* text =
            GuiBase::SpawnColoredText({40, -120, 7}, c.resources, 1, c.multiplier);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textLabel->Text(), c.text);
        EXPECT_EQ(text->colorKind, 1);
        EXPECT_EQ(text->textLabel->GradientBottom(), kGreen);
        const engine::Vector3 at = text->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, 40);
        EXPECT_FLOAT_EQ(at.y, -120);
        // The depth of 7 passed in is dropped: a floating text lies at z = 0 whatever its source's
        // depth.
        EXPECT_FLOAT_EQ(at.z, 0);
        // A frame lets this text start and become busy, so the next case does not get the same one
        // back.
        world.Step();
    }
}

TEST_F(GuiBaseTest, WithoutATemplateNothingSpawnsAndBothFailuresAreLogged) {
    prefabs->floatingTextPrefab = nullptr;
    EXPECT_EQ(GuiBase::SpawnColoredText({}, 1, 0, 1), nullptr);
    // The first message is about the missing template and the second about the spawn that got no
    // text, so a single failure leaves two entries.
    EXPECT_TRUE(world.Log().Has("Not found guiPrefabs.floatingTextPrefab"));
    EXPECT_TRUE(world.Log().Has("No text animation found"));
}

// ---- the big text ------------------------------------------------------------------------------

TEST_F(GuiBaseTest, OneBigTextAtATimeAndANewOneAfterItFinishes) {
    int finished = 0;
    TextAnimation* big = GuiBase::SpawnBigText(
        "Bravo!", [&] { ++finished; }, 1);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->textLabel->Text(), "Bravo!");
    EXPECT_TRUE(big->followTarget);
    // While one big text lives, a second request is refused with a null result and is not queued,
    // so callers have to be ready for null.
    EXPECT_EQ(GuiBase::SpawnBigText("Again", nullptr, 1), nullptr);
    // The text was given 1 s, and 1.1 s takes it past its end. Finishing is what clears the flag
    // and lets the next big text through.
    world.Advance(1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(GuiBase::bigTextSpawned);
    TextAnimation* next = GuiBase::SpawnBigText("Encore", nullptr, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, big) << "a big text is never reused";
    EXPECT_EQ(Pool().size(), 0u) << "big texts stay out of the pool";
}

TEST_F(GuiBaseTest, ABigTextThatCannotBeMadeLeavesTheWayOpenForTheNext) {
    prefabs->floatingTextRedPrefab = nullptr;
    EXPECT_EQ(GuiBase::SpawnBigText("Bravo!", nullptr, 1), nullptr);
    EXPECT_EQ(world.Log().CountAt(engine::LogLevel::Error), 1);
    // The flag must not stay set after a failed spawn, as no text would then exist to finish and
    // clear it, and later big texts would be refused.
    EXPECT_FALSE(GuiBase::bigTextSpawned);
    prefabs->floatingTextRedPrefab = Pattern("test/Big");
    EXPECT_NE(GuiBase::SpawnBigText("Bravo!", nullptr, 1), nullptr);
}

// ---- the resize factor -------------------------------------------------------------------------

TEST(GuiBaseSizeTest, WithoutRootsTheInterfaceIsLaidOutForAPhone) {
    HeadlessWorld world;
    world.Facts().screenWidth = 1080;
    world.Facts().screenHeight = 1920;
    // There is neither a root nor a template holder in this scene, so the sizes fall back to 720
    // by 1280. The factor is then 1080 / 720 = 1.5.
    EXPECT_FLOAT_EQ(GuiBase::GetMinimalWidth(), 720);
    EXPECT_FLOAT_EQ(GuiBase::GetMinimalHeight(), 1280);
    GuiBase::UpdateResizeKoef();
    EXPECT_FLOAT_EQ(GuiBase::resizeKoef, 1.5f);
    EXPECT_FLOAT_EQ(GuiBase::GetUIRootWidth(), 720);
    EXPECT_FLOAT_EQ(GuiBase::GetUIRootHeight(), 1280);
    EXPECT_EQ(GuiBase::GetPopupParent(), nullptr);
}

TEST_F(GuiBaseTest, TheFactorFitsTheRootsSizeInsideTheScreen) {
    struct Case {
        int width, height;
        float manualWidth, manualHeight;  // 0: the root's design size
        float k, rootWidth, rootHeight;
    };
    // The factor is the smaller of the two screen-to-root ratios. For 1280 by 720 on a 960 square
    // these are 1.33 and 0.75, so 0.75 is taken and the root measures 1280 / 0.75 = 1706.667
    // across. For 1200 by 1920 they are 1.67 and 1.5, which leaves 1200 / 1.5 = 800 across.
    const Case cases[] = {
        {1280, 720, 960, 960, 0.75f, 1706.667f, 960},
        {1080, 1920, 720, 1280, 1.5f, 720, 1280},
        {1440, 2560, 0, 0, 2, 720, 1280},  // design size: 720 across a tall screen
        {1200, 1920, 720, 1280, 1.5f, 800, 1280},
    };
    toolkit::Root& root = *ui.GetComponent<toolkit::Root>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world.Facts().screenWidth = c.width;
        world.Facts().screenHeight = c.height;
        root.SetManualSize(c.manualWidth, c.manualHeight);
        // No frame runs between the cases, so the factor is worked out by hand after the screen
        // and the root have changed.
        GuiBase::UpdateResizeKoef();
        EXPECT_NEAR(GuiBase::resizeKoef, c.k, 1e-4);
        EXPECT_NEAR(GuiBase::resizeKoef, root.PixelScale(), 1e-4) << "k is the root's scale";
        EXPECT_NEAR(GuiBase::GetUIRootWidth(), c.rootWidth, 0.01);
        EXPECT_NEAR(GuiBase::GetUIRootHeight(), c.rootHeight, 0.01);
    }
}

TEST_F(GuiBaseTest, ACanvasGivesTheSizeWhenTheHolderHasNoRoot) {
    // The 2D root is taken away first, as the canvas gives the size only in its absence. The root
    // component is still in the scene, so it is the holder's field that decides.
    prefabs->uiRoot2D = nullptr;
    auto& canvas = ui.CreateChild("Canvas").AddComponent<toolkit::canvas::Canvas>();
    canvas.referenceSize = {800, 1000};
    prefabs->uiRootCanvas = canvas;
    EXPECT_FLOAT_EQ(GuiBase::GetMinimalWidth(), 800);
    EXPECT_FLOAT_EQ(GuiBase::GetMinimalHeight(), 1000);
    // The two parents are separate answers: a canvas does not stand in as the parent for popups of
    // the 2D root.
    EXPECT_EQ(GuiBase::GetPopupParent(), nullptr);
    EXPECT_EQ(GuiBase::GetPopupParentCanvas(), &canvas.Owner());
}

// ---- the full-screen house ad ------------------------------------------------------------------

TEST_F(GuiBaseTest, TheFullScreenAdFollowsTheScreensShapeAndEitherTemplateStandsIn) {
    engine::Resources::RegisterTemplate("test/AdWide",
                                        [](SceneObject& root) { root.CreateChild("Wide"); });
    engine::Resources::RegisterTemplate("test/AdTall",
                                        [](SceneObject& root) { root.CreateChild("Tall"); });
    SceneObject* wide = engine::Clone(*engine::Resources::LoadTemplate("test/AdWide"), &patterns);
    SceneObject* tall = engine::Clone(*engine::Resources::LoadTemplate("test/AdTall"), &patterns);
    struct Case {
        int width, height;
        bool hasWide, hasTall;
        const char* shown;
    };
    // The screen's shape picks the template, with equal sides going to the wide one. The last two
    // cases have only the template of the other shape, which is then shown rather than nothing.
    const Case cases[] = {
        {1280, 720, true, true, "Wide"},  {720, 1280, true, true, "Tall"},
        {1000, 1000, true, true, "Wide"},  // square counts as wide
        {720, 1280, true, false, "Wide"}, {1280, 720, false, true, "Tall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.shown);
        world.Facts().screenWidth = c.width;
        world.Facts().screenHeight = c.height;
        prefabs->houseAdsPrefabHorizontal = c.hasWide ? wide : nullptr;
        prefabs->houseAdsPrefabVertical = c.hasTall ? tall : nullptr;
        SceneObject* ad = GuiBase::ShowBigHouseAds();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->Parent(), nullptr) << "the copy is at the top of the scene";
        // The pattern sits under an inactive holder, so the copy becomes active only by being
        // placed outside it.
        EXPECT_TRUE(ad->ActiveInHierarchy());
        // Copies from earlier cases are still in the scene, so the search is made inside this ad
        // and not across the scene.
        EXPECT_NE(ad->Find(c.shown), nullptr);
    }
    prefabs->houseAdsPrefabHorizontal = nullptr;
    prefabs->houseAdsPrefabVertical = nullptr;
    EXPECT_EQ(GuiBase::ShowBigHouseAds(), nullptr);
    EXPECT_TRUE(world.Log().Has("No interstitial house ads templates found"));
}

TEST_F(GuiBaseTest, ShortcutsShowUntilSwitchedOff) {
    EXPECT_TRUE(GuiBase::ShowShortcuts());
    GuiBase::SetShowShortcuts(false);
    EXPECT_FALSE(GuiBase::ShowShortcuts());
}

// ---- a floating text's life --------------------------------------------------------------------

TEST_F(GuiBaseTest, ATextStaysOpaqueThenFadesOverItsLastFortyHundredthsAndFinishesOnce) {
    TextAnimation& text = *GuiBase::GetFloatingText();
    int finished = 0;
    text.onFinished = [&] { ++finished; };
    text.StartAnimation(false);
    text.SetText("7", true);
    toolkit::Label& label = *text.textLabel;
    // The text lives 1 s and fades over the last 0.4 s, so the fade starts at 0.6 s and 0.55 s is
    // just before it.
    world.Advance(0.55);
    EXPECT_FLOAT_EQ(label.Alpha(), 1);
    EXPECT_FALSE(text.IsIdle());
    world.Advance(0.25);  // 0.8 s: halfway through the fade
    EXPECT_NEAR(label.Alpha(), 0.5f, 0.06f);
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(label.Alpha(), 0);
    EXPECT_TRUE(text.IsIdle());
    EXPECT_EQ(finished, 1) << "the fade's end and the timer's end call it once between them";
    // Risen by 70 units from its stagger (-4 for the first text of a run).
    EXPECT_NEAR(label.GetTransform().LocalPosition().y, 66, 0.01);
}

TEST_F(GuiBaseTest, AShortLifeFadesAtOnce) {
    TextAnimation& text = *GuiBase::GetFloatingText();
    text.animDuration = 0.2f;
    text.SetText("7", true);
    world.Advance(0.1);
    // The fade keeps its full length of 0.4 s even in a life of 0.2 s: after 0.1 s a quarter is
    // gone, leaving 0.75. Squeezed into the life, it would already be at 0.5.
    EXPECT_NEAR(text.textLabel->Alpha(), 0.75f, 0.06f);
}

TEST_F(GuiBaseTest, SuccessiveTextsStaggerAndEachColourKindLiftsThem) {
    std::vector<float> starts;
    for (int i = 0; i < 4; ++i) {
        TextAnimation* text = GuiBase::GetFloatingText();
        text->StartAnimation(false);
        starts.push_back(text->textLabel->GetTransform().LocalPosition().y);
        world.Step();
    }
    // The stagger goes round in four steps of 8 units, from -12 to 12, and a new run begins at its
    // second place. The fifth text is therefore back at -4.
    EXPECT_EQ(starts, (std::vector<float>{-4, 4, 12, -12}));

    TextAnimation& text = *GuiBase::GetFloatingText();
    text.SetColor(5);  // three colours: the third
    // The kind is kept as given, even past the end of the colour list, because the lift is worked
    // out from it: 5 * 12 = 60 units above the stagger.
    EXPECT_EQ(text.colorKind, 5);
    EXPECT_EQ(text.textLabel->GradientBottom(), kBlue);
    text.StartAnimation(false);
    EXPECT_FLOAT_EQ(text.textLabel->GetTransform().LocalPosition().y, -4 + 60);
    text.SetColor(-1);  // no colour below the first
    // A kind below zero leaves the gradient as it was, so the blue from the call before is still
    // there.
    EXPECT_EQ(text.textLabel->GradientBottom(), kBlue);
}

TEST_F(GuiBaseTest, ARunningTotalGrowsItsFontAndLivesOnASecondAfterEachAddition) {
    SceneObject& object = ui.CreateChild("Total");
    // The text has to be on the object before the running total is used, since the total is shown
    // through that text's label.
    BuildText(object);
    auto& total = object.AddComponent<AccumulatedNumber>();
    toolkit::Label& label = *object.GetComponent<TextAnimation>()->textLabel;
    total.Add(5);
    // The total is written with a minus in front, as an amount taken away. That is also why adding
    // -3 below reads as two minus signs.
    EXPECT_EQ(label.Text(), "-5");
    EXPECT_EQ(label.FontSize(), 20);
    world.Advance(0.8);
    EXPECT_FALSE(total.IsExpired());
    total.Add(5);
    EXPECT_EQ(label.Text(), "-10");
    // The total going from 5 to 10 takes the font from 20 to 25.
    EXPECT_EQ(label.FontSize(), 25);
    world.Advance(0.8);
    EXPECT_FALSE(total.IsExpired()) << "1.6 s in, but only 0.8 s after the last addition";
    world.Advance(0.3);
    // It is now 1.1 s since the last addition, past the second that each addition grants.
    EXPECT_TRUE(total.IsExpired());

    SceneObject& other = ui.CreateChild("Other");
    BuildText(other);
    auto& negative = other.AddComponent<AccumulatedNumber>();
    toolkit::Label& otherLabel = *other.GetComponent<TextAnimation>()->textLabel;
    const int size = otherLabel.FontSize();
    negative.Add(-3);
    EXPECT_EQ(otherLabel.Text(), "--3");
    // A total below zero leaves the font at the size the label came with.
    EXPECT_EQ(otherLabel.FontSize(), size);
}

// ---- flights, taps and the root ----------------------------------------------------------------

TEST_F(GuiBaseTest, AFlightStartsAtItsSourceLandsOnItsTargetAndCallsBackOnce) {
    SceneObject& source = ui.CreateChild("Source");
    source.GetTransform().SetLocalPosition({100, -200, 5});
    SceneObject& coin = ui.CreateChild("Coin");
    int landed = 0;
    GuiBase::TweenRoundedFly(coin, 0.5f, source.GetTransform(), {0, 300, 0}, [&] { ++landed; });
    const engine::Vector3 start = coin.GetTransform().LocalPosition();
    // The start is set within the call, before any frame runs, and the source's depth of 5 is
    // dropped. Source and coin share a parent, so their local positions can be compared directly.
    EXPECT_EQ(start, (engine::Vector3{100, -200, 0}));
    // The flight takes 0.5 s, so 0.6 s is enough to land and run a little past the end.
    world.Advance(0.6);
    const engine::Vector3 end = coin.GetTransform().LocalPosition();
    EXPECT_NEAR(end.x, 0, 0.01);
    EXPECT_NEAR(end.y, 300, 0.01);
    EXPECT_EQ(landed, 1);
}

TEST_F(GuiBaseTest, ATapCountsAsOnTheInterfaceOnlyWhereAWidgetTakesIt) {
    auto& button = ui.CreateChild("Button").AddComponent<toolkit::Label>();
    button.SetSize(100, 100);
    button.SetHitTarget(true);
    world.Step();
    // The point is the middle of the 720 by 1280 screen. The button is 100 units across and
    // centred there at scale 1, so it covers 310 to 410 by 590 to 690, and (20, 20) falls outside
    // it.
    EXPECT_TRUE(GuiBase::IsOnGuiElement({360, 640, 0}));
    EXPECT_FALSE(GuiBase::IsOnGuiElement({20, 20, 0}));
}

// This uses a bare world, not the fixture, because the fixture already has a root and nothing
// would be added.
TEST(GuiBaseRootTest, ASceneWithoutARootGetsOneFromTheTemplate) {
    HeadlessWorld world;
    engine::Resources::RegisterTemplate(
        "ui/UIRoot", [](SceneObject& root) { root.AddComponent<toolkit::Root>(); });
    SceneObject* added = GuiBase::CheckOrAddUIRoot();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "!UIRoot");
    EXPECT_EQ(added->Parent(), nullptr);
    // A null result here means that nothing had to be added, not that the call failed.
    EXPECT_EQ(GuiBase::CheckOrAddUIRoot(), nullptr) << "one root is enough";
    EXPECT_EQ(toolkit::Root::All().size(), 1u);
}

TEST_F(GuiBaseTest, TheScreenWatcherRegistersAndRefreshesTheFactorOnEveryResize) {
    auto& watcher = ui.AddComponent<ScreenManager>();
    // Registration happens as the component is added, before any frame has run.
    EXPECT_EQ(GuiBase::screenManager.Get(), &watcher);
    int resizes = 0;
    const engine::ScopedConnection counting =
        watcher.onScreenSizeChanged.Connect([&] { ++resizes; });
    world.Step();
    EXPECT_FLOAT_EQ(GuiBase::resizeKoef, 1);
    world.Facts().screenWidth = 1440;
    world.Facts().screenHeight = 2560;
    world.Step();
    // Stepping alone brings the factor up to date: 1440 / 720 = 2, with no direct call to
    // UpdateResizeKoef.
    EXPECT_FLOAT_EQ(GuiBase::resizeKoef, 2);
    // Earlier steps may have raised the count by their own resizes, so only the difference made by
    // the next call is checked.
    const int before = resizes;
    GuiBase::ResizeScreen();
    EXPECT_EQ(resizes, before + 1) << "the GUI base hands a resize to the watcher";
}
