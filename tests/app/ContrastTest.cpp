// Every text the screens paint can be read: each visible label's colour against what is painted
// behind it, at every pixel where it paints, is at least 4.5:1 (3:1 from 24 screen pixels up),
// on every screen, in every language, tall and wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReadAlong.h"
#include "app/ScreensFixture.h"
#include "catalogue/Config.h"
#include "catalogue/FavManager.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/Root.h"

namespace screens_test {
namespace {

// Walks through the app's screens in three languages and two screen shapes and measures how well
// each visible text stands out. ExpectReadable paints the screen with a label and again without
// it: pixels that differ are where the text lies, and the second painting shows what is behind it.
// The colour helpers then turn an ink and its background into a contrast ratio, of which the worst
// counts. SetUp has to store the language before the test builds the world, and each visit to a
// screen must end where the next click expects to start.
struct Case {
    const char* language;
    int width;
    int height;
};

// Undoes the sRGB curve for one channel, clamped to 0 to 1 first. Below the threshold the curve is
// a straight line; 0.5 goes through the power and gives about 0.214.
double Linear(float channel) {
    const double c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The eye's weights for red, green and blue add up to 1, so white gives 1 and black 0. Alpha plays
// no part, so colours must be blended first.
double Luminance(const engine::Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. Black and white
// give 1.05 / 0.05 = 21, two equal colours 1.
double Contrast(const engine::Color& a, const engine::Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Treats the lower colour as opaque whatever its alpha says. White at alpha 0.5 over black gives
// 0.5 in each channel.
engine::Color Over(const engine::Color& top, const engine::Color& below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
            top.b * a + below.b * (1 - a), 1};
}

// Eight characters hold the # sign, six digits and the closing zero, which fits channels from 0 to
// 1; 0.5 rounds to 128 and prints as 80.
std::string Hex(const engine::Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return text;
}

class ContrastTest : public ScreensFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        UseScreen(GetParam().width, GetParam().height);
        engine::PreferenceStore::SetString("Language", GetParam().language);
    }

    // Checks every visible label under `screen` as the screen is painted now.
    void ExpectReadable(const engine::SceneObject& screen, const std::string& name) {
        SCOPED_TRACE(name);
        world.Step(30);  // presses and springs settle
        const int width = world.Facts().screenWidth;
        const int height = world.Facts().screenHeight;
        const float pixelScale = toolkit::Root::All().front()->PixelScale();
        int checked = 0;
        for (toolkit::Label* label : screen.GetComponentsInChildren<toolkit::Label>()) {
            if (label->Text().empty() || label->FinalColor().a <= 0.01f) {
                continue;
            }
            ScreenRect rect = RectOf(*label);
            if (auto* view = label->Owner().GetComponentInParent<toolkit::ScrollView>()) {
                ScreenRect clip = ClipOf(*view);
                // Where a view fades out over its bottom edge, the text is on its way out of
                // sight, to be read after a scroll: it is judged above the fade.
                const engine::SceneObject* frame = view->Owner().Parent();
                // Not every view has such a fade; without one the clip keeps its own bottom edge.
                if (const engine::SceneObject* fade =
                        frame ? frame->Find("Fade/Bottom") : nullptr) {
                    clip.bottom =
                        std::min(clip.bottom, RectOf(*fade->GetComponent<toolkit::Widget>()).top);
                }
                // The part shared by label and window. For a label scrolled right out, the edges
                // cross over, no pixel centre lies inside, and the label is skipped further down.
                rect = {std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                        std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)};
            }
            // A little beyond the rectangle, for the shadow and the edges of the glyphs.
            const int x0 = std::max(0, static_cast<int>(rect.left) - 4);
            const int y0 = std::max(0, static_cast<int>(rect.top) - 4);
            const int x1 = std::min(width, static_cast<int>(std::ceil(rect.right)) + 4);
            const int y1 = std::min(height, static_cast<int>(std::ceil(rect.bottom)) + 4);
            if (x0 >= x1 || y0 >= y1) {
                continue;
            }
            // The screen with the label, then without it: where they differ, the label paints,
            // and the second shows what is behind it there.
            std::vector<engine::Color> with;
            sdl::OffscreenScreen& painted = Paint();
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    with.push_back(painted.PixelAt(x, y));
                }
            }
            const float alpha = label->Alpha();
            label->SetAlpha(0);
            world.Step();
            Paint();
            // Put back before the inks are read, so that they are not taken from a label that is
            // hidden.
            label->SetAlpha(alpha);
            // The colours the text is painted in: its own, and the read-along's lit sentence.
            std::vector<engine::Color> inks{label->FinalColor()};
            if (label->Text().find(std::string("[") + ReadAlong::kHighlightColor + "]") !=
                std::string::npos) {
                // Six hex digits as red, green, blue: ff8000 would give 255, 128 and 0.
                const unsigned long rgb = std::stoul(ReadAlong::kHighlightColor, nullptr, 16);
                engine::Color lit = engine::Color::FromBytes(static_cast<int>(rgb >> 16 & 255),
                                                             static_cast<int>(rgb >> 8 & 255),
                                                             static_cast<int>(rgb & 255));
                lit.a = label->FinalColor().a;
                inks.push_back(lit);
            }
            double worst = 1e9;
            engine::Color worstInk, worstBehind;
            std::size_t i = 0;
            int pixels = 0;
            for (int y = y0; y < y1; ++y) {
                // The index moves on in the loop header, so it stays in step with the saved pixels
                // even when one is skipped.
                for (int x = x0; x < x1; ++x, ++i) {
                    if (!rect.Contains(x + 0.5f, y + 0.5f) &&
                        label->Owner().GetComponentInParent<toolkit::ScrollView>()) {
                        continue;  // past the window's edge (or in its fade)
                    }
                    const engine::Color a = with[i];
                    const engine::Color behind = painted.PixelAt(x, y);
                    // A pixel counts as text only if some channel changes by at least 8 of 255
                    // levels; fainter traces are left out.
                    if (std::max({std::abs(a.r - behind.r), std::abs(a.g - behind.g),
                                  std::abs(a.b - behind.b)}) < 8 / 255.0f) {
                        continue;
                    }
                    ++pixels;
                    for (const engine::Color& ink : inks) {
                        // Judges the full ink over the background, not the painted pixel: at the
                        // soft edge of a glyph the two are mixed and would score low however clear
                        // the text is. Each ink is tried at each pixel, since nothing here tells
                        // which sentence a pixel belongs to.
                        const engine::Color seen = Over(ink, behind);
                        const double ratio = Contrast(seen, behind);
                        if (ratio < worst) {
                            worst = ratio;
                            worstInk = seen;
                            worstBehind = behind;
                        }
                    }
                }
            }
            // Lets the label come back before the next one is painted.
            world.Step();
            if (pixels == 0) {
                continue;  // scrolled out of its window
            }
            ++checked;
            // A font size of 16 at a scale of 1.5 makes 24 screen pixels, which is just large
            // enough for the lower limit.
            const bool large = static_cast<float>(label->FinalFontSize()) * pixelScale >= 24;
            const double needed = large ? 3.0 : 4.5;
            EXPECT_GE(worst, needed)
                << label->Owner().Path() << " \"" << label->Text().substr(0, 40) << "\" at " << rect
                << ": " << Hex(worstInk) << " on " << Hex(worstBehind) << ", "
                << label->FinalFontSize() * pixelScale << " px";
        }
        EXPECT_GT(checked, 0) << "the screen shows text";
    }

    // Starts from the main menu and returns to it, so calls can follow one another.
    void ToSelection(const Ref<toolkit::Button>& kind, const std::string& name) {
        Click(kind);
        ExpectReadable(selection->Owner(), name);
        Click(selectionBack);
    }
};

TEST_P(ContrastTest, EveryTextOnEveryScreenStandsOutFromWhatIsBehindIt) {
    Build();
    ExpectReadable(*start, "start");
    ToMainMenu();
    // Two favourites are added so that the count on the main menu and the favourites list have
    // text to check.
    FavManager::Add(GameType::Gumption, Config::ListByType(GameType::Gumption)->at(0));
    FavManager::Add(GameType::Education, Config::ListByType(GameType::Education)->at(1));
    main->FavoriteCount();
    ExpectReadable(*mainMenu, "main menu");
    ToSelection(gumption, "Gumption list");
    ToSelection(education, "Education list");
    ToSelection(favorite, "favourites");

    OpenGame(GameType::Imagination, 3);
    ExpectReadable(play->Owner(), "play, 0 s");
    Click(playButton);
    PlayOn(45);
    // The same button again after 45 s, so that the song does not play on while the check steps
    // the world.
    Click(playButton);
    // The highlight colour is only tried when its tag is in the text, so without a lit sentence
    // the next check would pass over it.
    ASSERT_NE(text->Text().find('['), std::string::npos) << "a sentence is lit";
    ExpectReadable(play->Owner(), "play, 45 s");
    Click(nextGamesButton);
    ExpectReadable(play->Owner(), "play, next games");
    Click(playBack);
    ExpectReadable(selection->Owner(), "Imagination list");
    Click(selectionBack);

    Click(creditsButton);
    ExpectReadable(credits->Owner(), "credits");
    Click(creditsBack);
    Click(options);
    ExpectReadable(settings->Owner(), "settings");
}

// The names join language and shape, as in LatvianWide, which keeps all six distinct.
INSTANTIATE_TEST_SUITE_P(Screens, ContrastTest,
                         ::testing::Values(Case{"English", 720, 1280}, Case{"Latvian", 720, 1280},
                                           Case{"Russian", 720, 1280}, Case{"English", 1280, 720},
                                           Case{"Latvian", 1280, 720}, Case{"Russian", 1280, 720}),
                         [](const auto& info) {
                             return std::string(info.param.language) +
                                    (info.param.width > info.param.height ? "Wide" : "Tall");
                         });

}  // namespace
}  // namespace screens_test
