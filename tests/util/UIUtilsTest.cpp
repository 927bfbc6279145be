// The UI operations of UIUtils on real widgets in a headless world, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "support/HeadlessWorld.h"
#include "toolkit/Anchor.h"
#include "toolkit/Atlas.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"
#include "toolkit/Slider.h"
#include "toolkit/Sprite.h"
#include "toolkit/TweenAlpha.h"
#include "toolkit/TweenColor.h"
#include "toolkit/TweenPosition.h"
#include "toolkit/TweenScale.h"
#include "util/CustomUpdateBehaviour.h"
#include "util/UIUtils.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using testing_support::HeadlessWorld;
using toolkit::Button;
using toolkit::ImageButton;
using toolkit::Label;
using toolkit::Sprite;

namespace {

// Cuts a 64 x 64 image into four 32 x 32 sprites. The tests depend on these names, and on "stop"
// not being among them.
std::shared_ptr<toolkit::Atlas> Icons() {
    return toolkit::Atlas::Parse(
        "image icons.png 64 64\nsprite play 0 0 32 32\nsprite play_off 32 0 32 32\n"
        "sprite pause 0 32 32 32\nsprite hover 32 32 32 32\n",
        "icons", ".");
}

// Compares channel by channel with a small tolerance, since mixed float colours seldom land on the
// exact value.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// A kind of label of its own, to tell exact kinds from derived ones.
class Caption : public Label {};

// Members are built in the order written, and each needs the one before it: the UI object is
// created in the world's scene, and the root is added to that object.
struct UIUtilsTest : ::testing::Test {
    HeadlessWorld world;
    SceneObject& ui = (world.GetScene().CreateRoot("UI"));
    toolkit::Root& root = ui.AddComponent<toolkit::Root>();
};

}  // namespace

// ---- component search --------------------------------------------------------------------------

TEST_F(UIUtilsTest, SearchFiltersKeepTheEnginesOrder) {
    // The tree holds a case for each filter: a plain label and a derived one on Menu itself, a
    // label on a direct child, and one on an inactive grandchild.
    SceneObject& menu = ui.CreateChild("Menu");
    Label& own = menu.AddComponent<Label>();
    Caption& ownCaption = menu.AddComponent<Caption>();
    SceneObject& row = menu.CreateChild("Row");
    Label& child = row.AddComponent<Label>();
    SceneObject& hidden = row.CreateChild("Hidden");
    Label& grandchild = hidden.AddComponent<Label>();
    hidden.SetActive(false);

    using Found = std::vector<Label*>;
    // The flags stand in the order in which GetComponentsInChildren takes them, so a row reads
    // like a call.
    struct Case {
        const char* name;
        bool includeInactive, skipThis, strict, onlyThis, onlyChildren;
        Found expected;
    };
    // Strict drops the caption because its exact type is not Label. Skipping the object while
    // asking only for it leaves nothing, and "only children" stops one level down, so it omits
    // Menu's own labels and the grandchild.
    const Case cases[] = {
        {"all", true, false, false, false, false, {&own, &ownCaption, &child, &grandchild}},
        {"active only", false, false, false, false, false, {&own, &ownCaption, &child}},
        {"skip this", true, true, false, false, false, {&child, &grandchild}},
        {"strict", true, false, true, false, false, {&own, &child, &grandchild}},
        {"only this", true, false, false, true, false, {&own, &ownCaption}},
        {"skip this and only this", true, true, false, true, false, {}},
        {"only children", true, false, false, false, true, {&child}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIUtils::GetComponentsInChildren<Label>(menu, c.includeInactive, c.skipThis,
                                                          c.strict, c.onlyThis, c.onlyChildren),
                  c.expected);
    }

    // GetComponent is strict on the object itself: a caption alone is no label to it.
    SceneObject& lone = ui.CreateChild("Lone");
    Caption& caption = lone.AddComponent<Caption>();
    EXPECT_EQ(UIUtils::GetComponent<Label>(lone), nullptr);
    // The last argument turns strictness off, so the derived caption now counts as a label.
    EXPECT_EQ(UIUtils::GetComponent<Label>(lone, true, false), &caption);
    EXPECT_EQ(UIUtils::GetComponent<Label>(menu), &own);
    // The second true skips Menu's own two labels, which makes the one on Row the first hit.
    EXPECT_EQ(UIUtils::GetComponentInChildren<Label>(menu, true, true), &child);
    // The only caption sits on Menu, above Row, and this search goes downwards.
    EXPECT_EQ(UIUtils::GetComponentInChildren<Caption>(row), nullptr);
}

TEST_F(UIUtilsTest, ParentSearchGoesUpNearestFirst) {
    SceneObject& menu = ui.CreateChild("Menu");
    Label& top = menu.AddComponent<Label>();
    SceneObject& row = menu.CreateChild("Row");
    Label& own = row.AddComponent<Label>();
    EXPECT_EQ(UIUtils::GetComponentsInParent<Label>(row), (std::vector<Label*>{&own, &top}));
    // Skipping the object itself passes over Row's own label, so the nearest one left is Menu's.
    EXPECT_EQ(UIUtils::GetComponentInParent<Label>(row, true, true), &top);
    // Row's own active flag stays on, but an inactive parent makes it inactive in the hierarchy,
    // so a search for active labels loses both.
    menu.SetActive(false);
    EXPECT_TRUE(UIUtils::GetComponentsInParent<Label>(row, false).empty());
}

// ---- enabled look and forced state -------------------------------------------------------------

namespace {

// Builds a button whose picture lies on a child object, so the tests can tell the button's object
// from the one it tints. Tests set tweenTarget themselves, because some need it to point
// elsewhere.
struct ButtonLooks : UIUtilsTest {
    SceneObject& object = ui.CreateChild("PlayButton");
    SceneObject& icon = object.CreateChild("Icon");
    // A reference member must be bound when it is initialised, so the lambda adds the sprite and
    // gives it its atlas in one go, before the button is added.
    Sprite& iconSprite = [this]() -> Sprite& {
        auto& s = icon.AddComponent<Sprite>();
        s.SetAtlas(Icons());
        return s;
    }();
    Button& button = object.AddComponent<Button>();
};

}  // namespace

TEST_F(ButtonLooks, DisablingShowsTheDisabledSpriteAndColourAndEnablingRestoresThem) {
    button.tweenTarget = icon;
    button.SetNormalSprite("play");
    button.disabledSprite = "play_off";
    button.SetDefaultColor({1, 0.8f, 0.2f, 1});
    // The slider shares the button's object, and its thumb shows whether one SetEnabled call
    // reaches both components: it is hidden on disabling and shown again on enabling.
    SceneObject& thumb = object.CreateChild("Thumb");
    auto& slider = object.AddComponent<toolkit::Slider>();
    slider.SetThumb(&thumb);

    UIUtils::SetEnabled(object, false);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(iconSprite.SpriteName(), "play_off");
    ExpectColor(iconSprite.GetColor(), button.disabledColor);
    EXPECT_FALSE(thumb.ActiveSelf());

    // A colour tween left on the target would tint it again: enabling drops it.
    toolkit::TweenColor::Begin(icon, 5, {0, 0, 1, 1});
    // This call goes through the button pointer instead of the object, yet the slider's thumb must
    // come back as well.
    UIUtils::SetEnabled(&button, true);
    // One frame gives a tween that was still attached the chance to write its blue, so the colour
    // check below would notice it.
    world.Step();
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(iconSprite.SpriteName(), "play");
    ExpectColor(iconSprite.GetColor(), {1, 0.8f, 0.2f, 1});
    EXPECT_EQ(icon.GetComponent<toolkit::TweenColor>(), nullptr);
    EXPECT_TRUE(thumb.ActiveSelf());
}

TEST_F(ButtonLooks, ImageButtonsKeepTheirPictureWithoutADisabledNameAndWarnWithoutTarget) {
    // Takes the fixture's own button out of play; the rest of the test works on OldButton.
    object.SetActive(false);
    SceneObject& old = ui.CreateChild("OldButton");
    Sprite& picture = old.AddComponent<Sprite>();
    picture.SetAtlas(Icons());
    auto& image = old.AddComponent<ImageButton>();
    image.target = picture;
    image.normalSprite = "play";
    // The picture starts on a name other than normalSprite, which makes both directions visible:
    // disabling without a disabledSprite leaves "pause" alone, while enabling writes "play".
    picture.SetSpriteName("pause");

    UIUtils::SetEnabled(old, false);
    EXPECT_FALSE(image.IsInteractable());
    EXPECT_EQ(picture.SpriteName(), "pause");
    UIUtils::SetEnabled(old, true);
    EXPECT_EQ(picture.SpriteName(), "play");

    // Without a target there is no picture to change, so the call only logs a warning that carries
    // the object's name.
    image.target = nullptr;
    UIUtils::SetEnabled(old, false);
    EXPECT_EQ(world.Log().Count("Image button with no target:OldButton", engine::LogLevel::Warning),
              1);
    // The cast selects the button overload. A null button is accepted and logged, with the
    // requested value written as True or False in the message, so each call is counted under its
    // own text.
    UIUtils::SetEnabled(static_cast<Button*>(nullptr), true);
    UIUtils::SetEnabled(static_cast<Button*>(nullptr), false);
    EXPECT_EQ(world.Log().Count("No UIButton found for setting:True", engine::LogLevel::Warning),
              1);
    EXPECT_EQ(world.Log().Count("No UIButton found for setting:False", engine::LogLevel::Warning),
              1);
}

TEST_F(ButtonLooks, SetStateShowsEachLookAtOnceAndRefusesOtherValues) {
    button.tweenTarget = icon;
    // A Button and an ImageButton on one object must both follow a single SetState call: the first
    // is checked by its state, the second by its sprite name.
    auto& image = object.AddComponent<ImageButton>();
    SceneObject& pictureObject = object.CreateChild("Picture");
    Sprite& picture = pictureObject.AddComponent<Sprite>();
    picture.SetAtlas(Icons());
    image.target = picture;
    image.normalSprite = "play";
    image.hoverSprite = "hover";
    image.pressedSprite = "pause";
    image.disabledSprite = "play_off";
    struct Case {
        UiButtonState state;
        toolkit::ButtonState look;
        const char* sprite;
    };
    // Normal comes last, so the refused value below has a known state to leave unchanged.
    for (const Case& c : {Case{UiButtonState::Press, toolkit::ButtonState::Pressed, "pause"},
                          Case{UiButtonState::Hover, toolkit::ButtonState::Hover, "hover"},
                          Case{UiButtonState::Disabled, toolkit::ButtonState::Disabled, "play_off"},
                          Case{UiButtonState::Normal, toolkit::ButtonState::Normal, "play"}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        UIUtils::SetState(object, c.state);
        // No frame passes between the call and these checks, so the look has to be applied by
        // SetState itself and not by a later update.
        EXPECT_EQ(button.State(), c.look);
        EXPECT_EQ(picture.SpriteName(), c.sprite);
    }
    // No case of UiButtonState used here has the value 7. The call throws instead of falling back
    // to some look, and the button stays Normal.
    EXPECT_THROW(UIUtils::SetState(object, static_cast<UiButtonState>(7)), std::out_of_range);
    EXPECT_EQ(button.State(), toolkit::ButtonState::Normal);
}

// ---- sprites, labels ---------------------------------------------------------------------------

TEST_F(ButtonLooks, SpriteSwapKeepsTheButtonsNamesInStepAndAnEmptyNameHides) {
    button.tweenTarget = icon;
    button.SetNormalSprite("play");
    // A pressed name different from the normal one shows that the swap below overwrites it too,
    // rather than only names that matched the old sprite.
    button.pressedSprite = "pause";
    UIUtils::SetSpriteName(icon, "hover");  // the button is above, tinting this object
    EXPECT_EQ(iconSprite.SpriteName(), "hover");
    EXPECT_EQ(button.NormalSprite(), "hover");
    EXPECT_EQ(button.pressedSprite, "hover");
    EXPECT_EQ(button.disabledSprite, "hover");

    // The empty name deactivates the icon's object and is not copied to the button, which would
    // otherwise lose its normal sprite.
    UIUtils::SetSpriteName(icon, "");
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_EQ(button.NormalSprite(), "hover");

    // A button above that tints something else keeps its own names.
    icon.SetActive(true);
    // The button is still the icon's parent, but it now tints its own object. The link is decided
    // by tweenTarget, not by the place in the tree, so "play" reaches the icon alone.
    button.tweenTarget = object;
    UIUtils::SetSpriteName(icon, "play");
    EXPECT_EQ(iconSprite.SpriteName(), "play");
    EXPECT_EQ(button.NormalSprite(), "hover");
}

TEST_F(UIUtilsTest, SpriteExistsAsksTheAtlas) {
    SceneObject& object = ui.CreateChild("Icon");
    Sprite& sprite = object.AddComponent<Sprite>();
    // A null sprite and a sprite without an atlas both answer false, so callers need not check for
    // either first.
    EXPECT_FALSE(UIUtils::SpriteExists(nullptr, "play"));
    EXPECT_FALSE(UIUtils::SpriteExists(&sprite, "play"));  // no atlas yet
    sprite.SetAtlas(Icons());
    EXPECT_TRUE(UIUtils::SpriteExists(&sprite, "play"));
    EXPECT_FALSE(UIUtils::SpriteExists(&sprite, "stop"));
}

TEST_F(UIUtilsTest, LocalizeGivesTheFirstLabelAKeyAndShowsItsText) {
    // The language belongs to the table as a whole, not to one label, so it is set before any text
    // is looked up.
    toolkit::LocalizationTable::SetLanguage("English");
    const std::string key = "menuSelection.labelSelectedGameGumption";
    SceneObject& button = ui.CreateChild("Button");
    SceneObject& caption = button.CreateChild("Caption");
    Label& label = caption.AddComponent<Label>();
    // The label lies on a child: given an object, Localize searches below it, and the Localize
    // component ends up on the label's own object.
    UIUtils::Localize(button, key);
    EXPECT_EQ(label.Text(), toolkit::LocalizationTable::Get(key));
    ASSERT_NE(caption.GetComponent<toolkit::Localize>(), nullptr);
    // A key missing from the table is shown as its own text. The count of one shows that the
    // second call changed the existing component; two of them could compete for the label's text.
    UIUtils::Localize(&label, "no.such.key");  // the same component, a new key
    EXPECT_EQ(caption.GetComponents<toolkit::Localize>().size(), 1u);
    EXPECT_EQ(label.Text(), "no.such.key");

    UIUtils::Localize(ui.CreateChild("Empty"), key);  // no label: nothing
    // A null label is logged together with the key, which is what a maintainer needs to find the
    // failing call.
    UIUtils::Localize(static_cast<Label*>(nullptr), key);
    EXPECT_TRUE(world.Log().Has("Label is null for translating to key: " + key));
}

// ---- colours -----------------------------------------------------------------------------------

TEST(UIUtilsColourTest, AlphaSettersReplaceOnlyTheAlphaAndTakeTheNumberAsItIs) {
    ExpectColor(UIUtils::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.4f), {0.1f, 0.2f, 0.3f, 0.4f});
    // The number is stored unscaled: 255 stays 255 and is not turned into 1, so a caller who
    // thinks in bytes has to divide first.
    EXPECT_EQ(UIUtils::SetColorAlpha({0.1f, 0.2f, 0.3f, 0.5f}, 255).a, 255);
    EXPECT_EQ(UIUtils::SetColorAlpha({0.1f, 0.2f, 0.3f, 0.5f}, 1).a, 1);
}

TEST_F(UIUtilsTest, ColourFadeMixesOnGameTimeEndsExactlyAndZeroTimeSetsTheTarget) {
    SceneObject& object = ui.CreateChild("Glow");
    Sprite& sprite = object.AddComponent<Sprite>();
    sprite.SetColor({0, 0, 0, 1});
    // A time of -1 runs as one second. Halfway, red has gone from 0 to 0.5, green from 0 to 0.25
    // and alpha from 1 down to 0.5.
    UIUtils::AnimateColorTo(&sprite, {1, 0.5f, 0, 0}, -1);  // the time's sign is dropped
    world.Advance(0.5);
    ExpectColor(sprite.GetColor(), {0.5f, 0.25f, 0, 0.5f});
    // The clock is now at 1.1 seconds, past the end, and the colour must rest on the target
    // instead of running beyond it.
    world.Advance(0.6);
    ExpectColor(sprite.GetColor(), {1, 0.5f, 0, 0});

    // Dividing elapsed time by a duration of zero could give NaN, hence the check below. The
    // colour is read without advancing the clock, so the target must be set within the call.
    UIUtils::AnimateColorTo(&sprite, {0.2f, 0.4f, 0.6f, 1}, 0);
    const Color now = sprite.GetColor();
    EXPECT_FALSE(std::isnan(now.r) || std::isnan(now.a));
    ExpectColor(now, {0.2f, 0.4f, 0.6f, 1});

    // Deactivating the object stops the fade where it is.
    UIUtils::AnimateColorTo(&sprite, {1, 1, 1, 1}, 1);
    world.Advance(0.25);
    object.SetActive(false);
    const Color stopped = sprite.GetColor();
    object.SetActive(true);
    // A full second would be enough to finish the fade, so an unchanged colour shows that
    // reactivating the object does not resume it.
    world.Advance(1);
    ExpectColor(sprite.GetColor(), stopped);
    // A null sprite is accepted and nothing is started.
    UIUtils::AnimateColorTo(nullptr, {1, 1, 1, 1}, 1);
}

// ---- ghost and cascade animations --------------------------------------------------------------

namespace {

// Provides an icon that can be cloned, inside a bar whose panel has depth 4. The icon comes from a
// registered template because the ghost animations copy it with Clone, which refuses objects built
// by hand.
struct GhostTest : UIUtilsTest {
    SceneObject& bar = ui.CreateChild("Bar");
    SceneObject* icon = nullptr;

    void SetUp() override {
        bar.AddComponent<toolkit::Panel>().SetDepth(4);
        // The template has a sprite that takes hits and a label on a child, so tests can check
        // what a ghost changes in its copy.
        engine::Resources::RegisterTemplate("ui/TestStar", [](SceneObject& star) {
            star.AddComponent<Sprite>().SetHitTarget(true);
            star.CreateChild("Caption").AddComponent<Label>();
        });
        icon = engine::Clone(*engine::Resources::LoadTemplate("ui/TestStar"), &bar);
        icon->GetTransform().SetLocalPosition({40, 100, 0});
    }

    // The icon is the bar's first child, so a ghost placed beside it is the second. Null means it
    // has gone. This holds only while a test adds no other child to the bar.
    SceneObject* Copy() const { return bar.ChildCount() > 1 ? &bar.Child(1) : nullptr; }
};

}  // namespace

TEST_F(GhostTest, GhostGrowsFadesOutAboveTheIconAndGoesAway) {
    int finished = 0;
    // Grows to scale 2 over half a second; the callback counts how often the end is reported.
    UIUtils::AnimateGhost(*icon, 2, 0.5f, nullptr, [&] { ++finished; });
    SceneObject* ghost = Copy();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetTransform().LocalPosition(), (Vector3{40, 100, 0}));
    // The copy lies over the icon, so it must not take hits meant for it. The icon's own flag is
    // checked at the end to show that only the copy was changed.
    EXPECT_FALSE(ghost->GetComponent<Sprite>()->HitTarget());
    auto& fade = *ghost->GetComponent<toolkit::TweenAlpha>();
    EXPECT_FLOAT_EQ(fade.from, 0.8f);
    EXPECT_EQ(fade.method, toolkit::Easing::EaseOut);
    world.Advance(0.25);
    EXPECT_GT(ghost->GetTransform().LocalScale().x, 1.5f);  // ease-out is ahead of the clock
    // At 0.65 seconds the half second is over: the ghost has been removed and the callback has run
    // exactly once.
    world.Advance(0.4);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(icon->GetComponent<Sprite>()->HitTarget());

    // An icon with no widget of its own gets a panel drawn above the icon's panel.
    SceneObject& plain = bar.CreateChild("Plain");
    UIUtils::AnimateGhost(*icon, 3, 0.2f, &plain);
    ASSERT_NE(plain.GetComponent<toolkit::Panel>(), nullptr);
    // One above the bar's depth of 4, so the ghost is drawn over the icon.
    EXPECT_EQ(plain.GetComponent<toolkit::Panel>()->Depth(), 5);
}

TEST_F(GhostTest, GhostBackFliesInFromTheMirroredPlaceThenGoes) {
    int finished = 0;
    // Here 3 is the starting scale and 2 the distance factor. The start is x times 2 and y times
    // -2, so (40, 100) becomes (80, -200), on the other side vertically.
    UIUtils::AnimateGhostBack(*icon, 3, 2, 0.5f, [&] { ++finished; });
    SceneObject* ghost = Copy();
    ASSERT_NE(ghost, nullptr);
    // The caption is switched off in the copy, so only the picture flies.
    EXPECT_FALSE(ghost->GetComponentInChildren<Label>(true)->Enabled());
    ExpectColor(ghost->GetComponent<Sprite>()->GetColor(), Color::White());
    const auto& fly = *ghost->GetComponent<toolkit::TweenPosition>();
    EXPECT_EQ(fly.from, (Vector3{80, -200, 0}));
    EXPECT_EQ(fly.to, (Vector3{40, 100, 0}));
    EXPECT_EQ(ghost->GetComponent<toolkit::TweenScale>()->from, (Vector3{3, 3, 3}));
    EXPECT_EQ(ghost->GetComponent<toolkit::TweenAlpha>()->from, 0);
    world.Advance(0.25);
    // Halfway through, y has covered half of the 300 units from -200 to 100, which gives -50. The
    // movement is therefore even, unlike the eased growth of AnimateGhost.
    EXPECT_NEAR(ghost->GetTransform().LocalPosition().y, -50, 1);
    EXPECT_NEAR(ghost->GetComponent<Sprite>()->Alpha(), 0.5f, 0.02f);
    world.Advance(0.6);
    EXPECT_EQ(Copy(), nullptr);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIUtilsTest, GhostOfAnObjectBuiltByHandIsRefusedByClone) {
    SceneObject& handMade = ui.CreateChild("HandMade");
    // This object did not come from a template, so no copy is made. Both calls must return quietly
    // and leave the tree as it was, with HandMade as the only child of the UI.
    UIUtils::AnimateGhost(handMade);
    UIUtils::AnimateGhostBack(handMade);
    EXPECT_EQ(handMade.ChildCount(), 0u);
    EXPECT_EQ(ui.ChildCount(), 1u);
}

TEST_F(UIUtilsTest, CascadeSkipsMissingEntriesAndStaggersThePresentOnes) {
    SceneObject& first = ui.CreateChild("First");
    first.AddComponent<Sprite>();
    // The cascade has to switch an inactive button on, or its animation would never be seen.
    first.SetActive(false);
    SceneObject& second = ui.CreateChild("Second");
    second.AddComponent<Sprite>();
    second.GetTransform().SetLocalPosition({5, 100, 1});
    // Delays count only the entries present: Second is at index 3 but is the second real button,
    // so it waits 0.1 seconds and not 0.3. Gaps in the list therefore leave no pauses.
    UIUtils::AnimateButtons({nullptr, &first, nullptr, &second});
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(first.GetComponent<toolkit::TweenAlpha>()->delay, 0);
    EXPECT_FLOAT_EQ(second.GetComponent<toolkit::TweenAlpha>()->delay, 0.1f);
    auto& drop = *second.GetComponent<toolkit::TweenPosition>();
    // The drop begins 30 units above the resting place, 100 + 30 = 130, while x and z stay as they
    // were.
    EXPECT_EQ(drop.from, (Vector3{5, 130, 1}));
    EXPECT_EQ(drop.to, (Vector3{5, 100, 1}));
    EXPECT_FLOAT_EQ(drop.delay, 0.1f);
    world.Step();
    EXPECT_EQ(second.GetTransform().LocalPosition().y, 130);  // waiting, at its start
    world.Advance(0.5);
    EXPECT_EQ(second.GetTransform().LocalPosition(), (Vector3{5, 100, 1}));
    // The fade ends at 0.95, not at full opacity.
    EXPECT_FLOAT_EQ(second.GetComponent<Sprite>()->Alpha(), 0.95f);

    SceneObject& third = ui.CreateChild("Third");
    third.AddComponent<Sprite>();
    // Passing false leaves out the drop, so no position tween is added.
    UIUtils::AnimateButtons({&third}, false);
    EXPECT_EQ(third.GetComponent<toolkit::TweenPosition>(), nullptr);
}

// ---- delayed calls -----------------------------------------------------------------------------

TEST_F(UIUtilsTest, TimeoutCallsOnceOnRealTimeWhileTheGameIsPausedAndRemovesItsHost) {
    engine::Time::SetScale(0);
    int calls = 0;
    // The delay is in milliseconds: 1500 is still waiting at 1.4 seconds and has fired by 1.6. The
    // host's name joins a fixed prefix, the delay and the given suffix, which lets the test look
    // it up later.
    SceneObject* host = UIUtils::SetTimeout([&] { ++calls; }, 1500, "Hint");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Name(), "TimeoutCallback1500Hint");
    EXPECT_NE(host->GetComponent<CustomUpdateBehaviour>(), nullptr);
    world.Advance(1.4);
    EXPECT_EQ(calls, 0);
    world.Advance(0.2);
    EXPECT_EQ(calls, 1);
    // Waiting longer than the delay again shows that the call does not repeat, and by then the
    // host has left the scene.
    world.Advance(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.Find("TimeoutCallback1500Hint"), nullptr);
}

TEST_F(UIUtilsTest, TimeoutOnGameTimeWaitsOutThePauseAndAHostDestroyedEarlyDropsTheCall) {
    engine::Time::SetScale(0);
    int gameCalls = 0;
    // The last argument, false, puts the wait on game time. The second spent at scale 0 counts for
    // nothing, and the 500 ms run only once the scale is 1 again.
    UIUtils::SetTimeout([&] { ++gameCalls; }, 500, "", false);
    world.Advance(1);
    EXPECT_EQ(gameCalls, 0);
    engine::Time::SetScale(1);
    world.Advance(0.6);
    EXPECT_EQ(gameCalls, 1);

    int dropped = 0;
    SceneObject* host = UIUtils::SetTimeout([&] { ++dropped; }, 500);
    // The wait lives on its host, so destroying the host is the way to cancel a pending call.
    engine::Destroy(*host);
    world.Advance(1);
    EXPECT_EQ(dropped, 0);
}

TEST(UIUtilsTimeoutSceneTest, OnlyAKeptHostOutlivesASceneChange) {
    HeadlessWorld world;
    engine::Scene::RegisterScene("TestNext", [](engine::Scene&) {});
    int dropped = 0;
    int kept = 0;
    UIUtils::SetTimeout([&] { ++dropped; }, 300);
    // The final true keeps this host across scene changes; the call above leaves it out and loses
    // its host with the old scene.
    UIUtils::SetTimeout([&] { ++kept; }, 300, "Kept", true, true);
    // Both calls are still waiting at this point, as no time has passed since they were set.
    world.GetScene().Load("TestNext");
    world.Advance(1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(UIUtilsTest, ProgressWaitReportsRisingSharesEndingAtOneThenCalls) {
    std::vector<float> shares;
    int calls = 0;
    float lastBeforeCall = -1;
    // The routine needs a behaviour to run on, so one is added to the UI object.
    ui.AddComponent<CustomUpdateBehaviour>().StartRoutine(UIUtils::TimeoutCoroutineWithProgress(
        0.5f, [&](float share) { shares.push_back(share); },
        [&] {
            ++calls;
            // Notes the share reported just before the final call. It must be 1, so a progress bar
            // is full before the follow-up runs.
            lastBeforeCall = shares.back();
        }));
    world.Advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastBeforeCall, 1);
    // With fewer than three reports the rising check below would say little, as 0 and 1 alone
    // would pass it.
    ASSERT_GE(shares.size(), 3u);
    EXPECT_EQ(shares.front(), 0);
    for (std::size_t i = 1; i < shares.size(); ++i) {
        EXPECT_GE(shares[i], shares[i - 1]);
    }
}

// ---- queries and layout ------------------------------------------------------------------------

TEST(UIUtilsSceneTest, AnInactiveObjectIsOnSceneOnlyInANamedScene) {
    HeadlessWorld world;
    SceneObject& unnamed = world.GetScene().CreateRoot("Unnamed");
    unnamed.SetActive(false);
    ASSERT_TRUE(world.GetScene().Name().empty());
    // The scene has no name yet, so an inactive object does not count as being on it, even though
    // the scene created it.
    EXPECT_FALSE(UIUtils::IsObjectOnScene(unnamed));
    engine::Scene::RegisterScene(
        "TestMenu", [](engine::Scene& scene) { scene.CreateRoot("Hidden").SetActive(false); });
    // The same kind of inactive object, now in a scene with a name, does count. Find also returns
    // inactive objects, which this check relies on.
    world.GetScene().LoadNow("TestMenu");
    ASSERT_NE(world.Find("Hidden"), nullptr);
    EXPECT_TRUE(UIUtils::IsObjectOnScene(*world.Find("Hidden")));
}

TEST(UIUtilsQueryTest, PivotOffsetsAndAddresses) {
    using toolkit::Pivot;
    struct Case {
        Pivot pivot;
        float x, y;
    };
    // Offsets are shares of the widget's size measured from its bottom left corner: x grows to the
    // right and y upwards, so TopLeft is (0, 1).
    for (const Case& c :
         {Case{Pivot::TopLeft, 0, 1}, Case{Pivot::Left, 0, 0.5f}, Case{Pivot::BottomLeft, 0, 0},
          Case{Pivot::Top, 0.5f, 1}, Case{Pivot::Center, 0.5f, 0.5f}, Case{Pivot::Bottom, 0.5f, 0},
          Case{Pivot::TopRight, 1, 1}, Case{Pivot::Right, 1, 0.5f},
          Case{Pivot::BottomRight, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.pivot));
        EXPECT_EQ(UIUtils::GetPivotOffset(c.pivot).x, c.x);
        EXPECT_EQ(UIUtils::GetPivotOffset(c.pivot).y, c.y);
    }
    EXPECT_FALSE(UIUtils::CorrectUrl(""));
    EXPECT_TRUE(UIUtils::CorrectUrl("https://ads.example/banner.png"));
    EXPECT_FALSE(UIUtils::CorrectUrl("https://ads.example/banner.gif"));
    // Here ".gif" stands in the middle of the query, so testing only the end of the address would
    // let it through.
    EXPECT_FALSE(UIUtils::CorrectUrl("https://ads.example/banner?kind=.gif&x=1"));
}

TEST_F(UIUtilsTest, PlatformSceneMembershipAndAnchors) {
    EXPECT_FALSE(UIUtils::IsIPhonePlayer());
    // The platform is read afresh on each query, so the change shows at once.
    world.Facts().platform = engine::RuntimePlatform::IPhone;
    EXPECT_TRUE(UIUtils::IsIPhonePlayer());

    SceneObject& hidden = ui.CreateChild("Hidden");
    hidden.SetActive(false);
    EXPECT_TRUE(UIUtils::IsObjectOnScene(ui));
    // Built directly and not through a scene, so it belongs to none, although nothing has
    // deactivated it.
    SceneObject detached("Template");
    EXPECT_FALSE(UIUtils::IsObjectOnScene(detached));

    SceneObject& corner = hidden.CreateChild("Corner");
    auto& anchor = corner.AddComponent<toolkit::Anchor>();
    anchor.side = toolkit::Anchor::Side::TopLeft;
    // Depth 7 is there to be kept: the anchor moves the object to the left edge in x but must
    // leave z alone.
    corner.GetTransform().SetLocalPosition({0, 0, 7});
    UIUtils::UpdateChildrenAnchors(hidden);  // inactive ones too
    EXPECT_EQ(corner.GetTransform().LocalPosition().x, -360);
    EXPECT_EQ(corner.GetTransform().LocalPosition().z, 7);
}
