// Wide and large screens use their space, as painted: the main menu's cards fill the room
// between the header and the footer buttons on a wide screen (and keep their size on a tall
// one), inside the safe area; the start screen's tagline leaves no word alone on a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ScreensFixture.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/Root.h"

namespace screens_test {
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
    // The safe area's insets in pixels (a notch, rounded corners).
    int left = 0, top = 0, right = 0, bottom = 0;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

// A screen of the shape, with its safe area; then the app's scene on it.
class ShapedScreens : public ScreensFixture {
protected:
    void UseShape(const Shape& shape) {
        shape_ = shape;
        UseScreen(shape.width, shape.height);
        if (shape.left || shape.top || shape.right || shape.bottom) {
            // In pixels from the bottom-left corner.
            world.Facts().safeArea = {static_cast<float>(shape.left),
                                      static_cast<float>(shape.bottom),
                                      static_cast<float>(shape.width - shape.left - shape.right),
                                      static_cast<float>(shape.height - shape.top - shape.bottom)};
        }
    }

    bool Wide() const { return shape_.width > shape_.height; }

    // The smallest rectangle around every visible widget under `object`.
    static ScreenRect Around(const engine::SceneObject& object) {
        ScreenRect all{1e9f, 1e9f, -1e9f, -1e9f};
        for (toolkit::Widget* widget : object.GetComponentsInChildren<toolkit::Widget>()) {
            const ScreenRect rect = RectOf(*widget);
            all = {std::min(all.left, rect.left), std::min(all.top, rect.top),
                   std::max(all.right, rect.right), std::max(all.bottom, rect.bottom)};
        }
        return all;
    }

    Shape shape_{"", 0, 0};
};

class WideScreensTest : public ShapedScreens, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { UseShape(GetParam()); }
};

TEST_P(WideScreensTest, MainMenuCardsFillTheRoomBetweenHeaderAndFooter) {
    const Shape& shape = shape_;
    Build();
    ToMainMenu();
    world.Step(30);  // presses and springs settle
    const ScreenRect header = Around(*mainMenu->Find("Header"));
    const ScreenRect footer = Around(*mainMenu->Find("Footer"));
    const ScreenRect safe{static_cast<float>(shape.left), static_cast<float>(shape.top),
                          static_cast<float>(shape.width - shape.right),
                          static_cast<float>(shape.height - shape.bottom)};
    const float pixels = toolkit::Root::All().front()->PixelScale();

    ScreenRect cards{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Ref<toolkit::Button>* button : {&gumption, &imagination, &education, &favorite}) {
        const toolkit::Widget& frame = *(*button)->Owner().GetComponent<toolkit::Widget>();
        const ScreenRect card = RectOf(frame);
        SCOPED_TRACE((*button)->Owner().Path());
        std::ostringstream where;
        where << "card " << card << ", header " << header << ", footer " << footer << ", safe "
              << safe.left << "," << safe.top << "," << safe.right << "," << safe.bottom;
        EXPECT_FALSE(card.Overlaps(header)) << where.str();
        EXPECT_FALSE(card.Overlaps(footer)) << where.str();
        EXPECT_TRUE(card.left >= safe.left - 1 && card.top >= safe.top - 1 &&
                    card.right <= safe.right + 1 && card.bottom <= safe.bottom + 1)
            << where.str();
        // Square, as designed, whatever the screen's shape.
        EXPECT_NEAR(card.right - card.left, card.bottom - card.top, 2) << where.str();
        if (!Wide()) {
            // A tall screen has room to spare: the cards keep their full size.
            EXPECT_NEAR(card.right - card.left, 290 * pixels, 2) << where.str();
        }
        cards = {std::min(cards.left, card.left), std::min(cards.top, card.top),
                 std::max(cards.right, card.right), std::max(cards.bottom, card.bottom)};
    }
    const float room = footer.top - header.bottom;
    const float filled = (cards.bottom - cards.top) / room;
    if (Wide()) {
        EXPECT_GE(filled, 0.85f) << "the cards " << cards << " take " << filled * 100
                                 << "% of the room between the header " << header
                                 << " and the footer " << footer;
        // An even gap above and below, not crowding one of them.
        EXPECT_NEAR(cards.top - header.bottom, footer.top - cards.bottom, 0.02f * room)
            << "cards " << cards << ", header " << header << ", footer " << footer;
    }
}

// The play screen: on a wide screen with room for two columns the text fills the height at
// the left and the player stands at the right; elsewhere the player is under the text. Turned,
// it takes the other arrangement.
TEST_P(WideScreensTest, PlayScreenPutsTextAndPlayerSideBySideWhereThereIsRoom) {
    const std::string name = shape_.name;
    const bool columns =
        name == "Wide" || name == "UltraWide" || name == "Wide_Notch" || name == "UltraWide_Notch";
    Build();
    ToMainMenu();
    OpenGame(GameType::Imagination, 0);
    const auto check = [this](bool sideBySide, int width, int height, const Shape& insets) {
        world.Step(30);
        engine::SceneObject& screen = play->Owner();
        const ScreenRect text =
            ClipOf(*screen.Find("TextView/View")->GetComponent<toolkit::ScrollView>());
        const ScreenRect player = Around(*screen.Find("Player"));
        const ScreenRect header = Around(*screen.Find("Header"));
        std::ostringstream where;
        where << "text " << text << ", player " << player << ", header " << header;
        EXPECT_FALSE(text.Overlaps(player)) << where.str();
        EXPECT_FALSE(text.Overlaps(header)) << where.str();
        EXPECT_FALSE(player.Overlaps(header)) << where.str();
        EXPECT_TRUE(text.left >= insets.left - 1 && player.right <= width - insets.right + 1 &&
                    player.bottom <= height - insets.bottom + 1)
            << where.str();
        if (sideBySide) {
            EXPECT_GE(player.left, text.right) << where.str();
            const float below = height - insets.bottom - header.bottom;
            EXPECT_GE(text.bottom - text.top, 0.8f * below) << where.str();
            // The player in the middle of the height below the header.
            EXPECT_NEAR((player.top + player.bottom) / 2, header.bottom + below / 2, 0.05f * below)
                << where.str();
        } else {
            EXPECT_GE(player.top, text.bottom) << where.str();
        }
    };
    {
        SCOPED_TRACE("as built");
        check(columns, shape_.width, shape_.height, shape_);
    }
    if (columns) {
        // A quarter turn: a tall screen, with the notch gone to the top or bottom.
        engine::Platform::Current().Rotate();
        SCOPED_TRACE("turned");
        check(false, shape_.height, shape_.width, Shape{"", 0, 0});
    }
}

// The tagline in each language on each shape.
class TaglineTest : public ShapedScreens,
                    public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        UseShape(std::get<0>(GetParam()));
        engine::PreferenceStore::SetString("Language", std::get<1>(GetParam()));
    }
};

TEST_P(TaglineTest, LeavesNoWordAloneOnItsLastLine) {
    Build();
    world.Step();
    engine::SceneObject* object = start->Find("Tagline");
    ASSERT_NE(object, nullptr);
    toolkit::Label& tagline = *object->GetComponent<toolkit::Label>();
    ASSERT_FALSE(tagline.Text().empty());
    const std::vector<std::string>& lines = tagline.Lines();
    ASSERT_FALSE(lines.empty());
    std::string last = lines.back();
    while (!last.empty() && last.back() == ' ') {
        last.pop_back();
    }
    EXPECT_NE(last.find(' '), std::string::npos)
        << "\"" << tagline.Text() << "\" ends on the line \"" << lines.back() << "\" of "
        << lines.size() << " at " << tagline.FinalFontSize() << " in " << tagline.Width() << "x"
        << tagline.Height() << ", printed " << tagline.PrintedSize().x << "x"
        << tagline.PrintedSize().y;
    // Still read as a tagline, not shrunk to a footnote.
    EXPECT_GE(tagline.FinalFontSize(), 24) << tagline.Text();
    // And all of it is on the screen.
    const ScreenRect rect = RectOf(tagline);
    EXPECT_TRUE(rect.left >= 0 && rect.right <= shape_.width) << rect;
}

const Shape kShapes[] = {Shape{"Tall", 720, 1280},
                         Shape{"TallLarge", 1080, 1920},
                         Shape{"Tall_Notch", 720, 1280, 0, 132, 0, 68},
                         Shape{"Wide", 1280, 720},
                         Shape{"Wide4by3", 1024, 768},
                         Shape{"UltraWide", 2560, 1080},
                         Shape{"Wide_Notch", 1280, 720, 132, 0, 88, 42},
                         Shape{"UltraWide_Notch", 2400, 1080, 0, 90, 120, 60}};
INSTANTIATE_TEST_SUITE_P(Shapes, WideScreensTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Shapes, TaglineTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values("English", "Latvian", "Russian")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
}  // namespace screens_test
