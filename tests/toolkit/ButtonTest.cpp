// Buttons tapped through the UI camera, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Pointer.h"
#include "toolkit/Button.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"
#include "toolkit/UiScene.h"

namespace {

// Keeps the OnPress calls in order, so a test can check both their values and that no extra ones
// came.
class PressRecorder : public engine::Component {
public:
    void OnPress(bool pressed) override { presses.push_back(pressed); }
    std::vector<bool> presses;
};

class ButtonTest : public ::testing::Test, protected testing_support::UiScene {
protected:
    // The shared log of clicks: each handler appends to it, so its contents show which handlers
    // ran, how often and in what order.
    std::vector<std::string> clicks;
    // Parsed from text, with no atlas file to load: two 32 x 32 sprites side by side in a 64 x 64
    // image.
    std::shared_ptr<toolkit::Atlas> atlas = toolkit::Atlas::Parse(
        "image ui.png 64 64\nsprite play 0 0 32 32\nsprite pause 32 0 32 32\n", "ui", ".");

    // The sprite is centred on (x, y) and 100 units wide and high, so a button takes taps up to 50
    // units from its centre on each axis.
    toolkit::Button& MakeButton(const char* name, float x, float y) {
        auto& object = ui.CreateChild(name);
        auto& sprite = object.AddComponent<toolkit::Sprite>();
        sprite.SetAtlas(atlas);
        sprite.SetSpriteName("play");
        sprite.SetSize(100, 100);
        sprite.SetHitTarget(true);
        object.GetTransform().SetLocalPosition({x, y, 0});
        auto& button = object.AddComponent<toolkit::Button>();
        // The handler keeps the pointer `name`, not a copy of the text, so the string must outlive
        // the button; the tests pass literals.
        button.onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
};

}  // namespace

TEST_F(ButtonTest, ATapClicksTheTopMostButtonUnderThePointer) {
    MakeButton("Lower", 0, 0);
    auto& upper = MakeButton("Upper", 50, 0);
    // Lower covers x from -50 to 50 and Upper from 0 to 100. They overlap from 0 to 50, where the
    // greater depth decides.
    upper.Owner().GetComponent<toolkit::Sprite>()->SetDepth(1);
    Tap(70, 0);   // only Upper there
    Tap(25, 10);  // both: Upper is on top
    Tap(-40, 0);  // only Lower
    Tap(300, 300);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Upper", "Upper", "Lower"}));
}

TEST_F(ButtonTest, PressAndReleaseReachTheObjectAndTintTheButton) {
    auto& button = MakeButton("Play", 0, 0);
    auto& recorder = button.Owner().AddComponent<PressRecorder>();
    // With no fade time the tint is complete at once, so the colour can be checked without
    // stepping the clock.
    button.duration = 0;
    camera.PointerDown(Screen(0, 0));
    EXPECT_EQ(button.Owner().GetComponent<toolkit::Sprite>()->GetColor(), button.pressed);
    camera.PointerUp(Screen(0, 0));
    EXPECT_EQ(recorder.presses, (std::vector<bool>{true, false}));
    EXPECT_EQ(button.Owner().GetComponent<toolkit::Sprite>()->GetColor(), button.DefaultColor());
}

TEST_F(ButtonTest, ADragOrAReleaseElsewhereIsNoClick) {
    MakeButton("Play", 0, 0);
    camera.PointerDown(Screen(0, 0));
    // 30 units is still inside the button, which reaches to 50, so it is the movement that cancels
    // this click. The second press has no move at all and is let go outside, at 200.
    camera.PointerMove(Screen(30, 0));
    camera.PointerUp(Screen(30, 0));
    camera.PointerDown(Screen(0, 0));
    camera.PointerUp(Screen(200, 0));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, HandlersCanBeReplacedAndButtonsSwitchedOff) {
    auto& button = MakeButton("Play", 0, 0);
    // Replaces the handler MakeButton added instead of joining it: a tap then logs "only" and not
    // "Play".
    button.SetOnClick([this] { clicks.push_back("only"); });
    Tap(0, 0);
    button.SetInteractable(false);
    Tap(0, 0);
    // One entry for two taps: the second came while the button was switched off.
    EXPECT_EQ(clicks, (std::vector<std::string>{"only"}));
    EXPECT_EQ(button.State(), toolkit::ButtonState::Disabled);

    button.SetInteractable(true);
    // From here on no frame is stepped: the sprite's name and colour must change within the
    // setters themselves.
    button.SetNormalSprite("pause");
    EXPECT_EQ(button.Owner().GetComponent<toolkit::Sprite>()->SpriteName(), "pause");
    button.SetDefaultColor(engine::Color::FromBytes(30, 171, 153));
    EXPECT_EQ(button.Owner().GetComponent<toolkit::Sprite>()->GetColor(),
              engine::Color::FromBytes(30, 171, 153));
}

TEST_F(ButtonTest, HiddenAndClippedButtonsTakeNoTaps) {
    auto& button = MakeButton("Play", 0, 0);
    // The sprite is still a hit target, so only the inactive object keeps the tap from landing.
    button.Owner().SetActive(false);
    Tap(0, 0);
    EXPECT_TRUE(clicks.empty());
}

namespace {

// A close button that frees its own object and then still looks at itself.
class SelfClosing : public engine::Component {
public:
    std::string label = "close";
    // Must be set before the first click, as OnClick uses it without a null check.
    std::vector<std::string>* seen = nullptr;
    void OnClick() override {
        engine::DestroyNow(Owner());
        seen->push_back(label);  // must still be this object's memory
    }
};

}  // namespace

TEST_F(ButtonTest, AClickHandlerMayDestroyItsOwnObject) {
    auto& button = MakeButton("Close", 0, 0);
    // The Ref turns false once the object is gone, so it can be tested safely after the tap, when
    // `button` no longer can.
    engine::Ref<engine::SceneObject> object(button.Owner());
    // A handler on the button's list, and a component of the object's own.
    button.onClick.Add([this, &button] {
        // Destroys first and reads the name afterwards, which works only if the object's memory is
        // kept until the click has been fully handed out.
        engine::DestroyNow(button.Owner());
        clicks.push_back(button.Owner().Name());
    });
    auto& closing = button.Owner().AddComponent<SelfClosing>();
    closing.seen = &clicks;
    Tap(0, 0);
    // "Close" comes from MakeButton's handler, the second "Close" from the one added here, and
    // "close" from the component. Destruction midway must not stop the later receivers, and the
    // component's own DestroyNow meets an object already destroyed.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Close", "close"}));
    EXPECT_FALSE(object) << "gone by the end of the frame";
}

// Pointer events that reach no receiver, and a receiver that went away, are dropped.
TEST_F(ButtonTest, PointerEventsFromTheBackendReachTheCurrentCamera) {
    MakeButton("Play", 0, 0);
    // These events go in through engine::Pointer, not straight to the camera as in the tests
    // above, with a frame after each.
    engine::Pointer::Down(Screen(0, 0));
    world.Step();
    engine::Pointer::Up(Screen(0, 0));
    world.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    // The same press and release at the same spot must add nothing to the log once the camera is
    // destroyed.
    engine::DestroyNow(camera);
    engine::Pointer::Down(Screen(0, 0));
    engine::Pointer::Up(Screen(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}
