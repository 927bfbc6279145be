// The gallery of text effects and tweens: how it is reached and left, that its cards sit
// inside the screen without overlapping, and what it paints, tall and wide, at fixed moments
// after each page opened, against the pictures under tests/app/goldens (half size, compared
// with a tolerance: the font's smoothing may differ a little from one machine to the next).
//
// MERRYLARKS_UPDATE_GOLDENS=1 writes the pictures of this build as the new goldens. Every
// run leaves the full-size shots in <build>/gallery/ to look at, and on a mismatch the
// half-size shot and a difference picture (differing pixels red) beside them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ScreensFixture.h"
#include "app/UIGalleryScreen.h"
#include "backend/sdl/PictureDecoder.h"
#include "backend/sdl/PictureLibrary.h"
#include "engine/platform/Input.h"
#include "engine/render/Image.h"
#include "support/AppProcess.h"
#include "util/collections/RandomUtils.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldens = fs::path(__FILE__).parent_path() / "goldens";
const fs::path kShots = fs::path(MERRYLARKS_BUILD_DIR) / "gallery";

// A channel further off than this is a differing pixel; at most this share of pixels may
// differ (a tenth of a percent: one card's wave a little flatter already differs by twice
// that).
constexpr int kChannelTolerance = 40;
constexpr double kMaxDifferingShare = 0.001;

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

bool SavePng(const Rgba& picture, const fs::path& file) {
    fs::create_directories(file.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    const sdl::PictureLibrary* library = sdl::PictureLibrary::Get();
    const bool saved = surface && library && library->savePng(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool LoadPng(const fs::path& file, Rgba& picture) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto image = sdl::DecodePicture(bytes);
    if (!image || !image->HasPixels()) {
        return false;
    }
    picture = {image->Width(), image->Height(), image->Pixels()};
    return true;
}

class GalleryTest : public ScreensFixture {
protected:
    // The app as --gallery starts it, on a screen of that shape; the random starts are the
    // same each run.
    void Open(int width, int height) {
        UseScreen(width, height);
        RandomUtils::SeedRandom(7);
        UIGalleryScreen::openAtStart = true;
        Build();
        gallery = world.Find("UI/Gallery")->GetComponent<UIGalleryScreen>();
        world.Step();
    }

    // The screen as painted now, at half size (each pixel the mean of four).
    Rgba HalfShot(const fs::path& fullSize) {
        sdl::OffscreenScreen& screen = Paint();
        EXPECT_TRUE(screen.SaveFrame(fullSize));
        const int width = world.Facts().screenWidth / 2;
        const int height = world.Facts().screenHeight / 2;
        Rgba half{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const engine::Color c = screen.PixelAt(2 * x + dx, 2 * y + dy);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                        sum[3] += c.a;
                    }
                }
                for (int k = 0; k < 4; ++k) {
                    half.pixels[(std::size_t(y) * width + x) * 4 + k] =
                        static_cast<std::uint8_t>(std::lround(sum[k] / 4 * 255));
                }
            }
        }
        return half;
    }

    // The shot against its golden; writes the shot and the difference beside the full-size
    // shot when they differ too much.
    void ExpectLikeGolden(const std::string& name) {
        const Rgba actual = HalfShot(kShots / (name + ".png"));
        const fs::path golden = kGoldens / (name + ".png");
        if (std::getenv("MERRYLARKS_UPDATE_GOLDENS")) {
            ASSERT_TRUE(SavePng(actual, golden)) << golden;
            return;
        }
        Rgba expected;
        ASSERT_TRUE(LoadPng(golden, expected))
            << golden << " is missing; MERRYLARKS_UPDATE_GOLDENS=1 makes it";
        ASSERT_EQ(expected.width, actual.width) << name;
        ASSERT_EQ(expected.height, actual.height) << name;
        Rgba difference = actual;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
            int off = 0;
            for (int k = 0; k < 3; ++k) {
                off = std::max(off,
                               std::abs(int(actual.pixels[i + k]) - int(expected.pixels[i + k])));
            }
            const bool differs = off > kChannelTolerance;
            differing += differs;
            // Differing pixels red over a faded copy of the shot.
            for (int k = 0; k < 3; ++k) {
                difference.pixels[i + k] =
                    differs ? (k == 0 ? 255 : 0)
                            : static_cast<std::uint8_t>(actual.pixels[i + k] / 4);
            }
            difference.pixels[i + 3] = 255;
        }
        const double share = double(differing) / double(actual.pixels.size() / 4);
        if (share > kMaxDifferingShare) {
            SavePng(actual, kShots / (name + "-actual.png"));
            SavePng(difference, kShots / (name + "-difference.png"));
        }
        EXPECT_LE(share, kMaxDifferingShare)
            << name << ": " << differing << " pixels differ; see " << (kShots / name).string()
            << "-actual.png and -difference.png";
    }

    // One frame with `key` going down in its input step, as a backend presses it, then up.
    void Press(engine::KeyCode key) {
        world.Backend().Loop().SetInputStep([key] { engine::Input::KeyPressed(key); });
        world.Step();
        world.Backend().Loop().SetInputStep({});
        engine::Input::KeyReleased(key);
        world.Step();
    }

    Ref<UIGalleryScreen> gallery;
};

struct ShotShape {
    const char* name;
    int width;
    int height;
};

class GalleryShots : public GalleryTest, public ::testing::WithParamInterface<ShotShape> {};

// Each page at fixed moments after it opened: the deformation pages stand still, the tween
// pages are caught at their start, mid-swing and on a later run.
TEST_P(GalleryShots, PagesLookAsTheirGoldens) {
    const ShotShape& shape = GetParam();
    Open(shape.width, shape.height);
    ASSERT_TRUE(gallery && gallery->Shown());
    const std::vector<std::vector<double>> moments = {{0}, {0}, {0, 0.5, 2}, {0, 0.5, 2}};
    for (int page = 0; page < gallery->PageCount(); ++page) {
        gallery->ShowPage(page);
        world.Step();
        double at = 0;
        for (const double moment : moments[page]) {
            world.Advance(moment - at);
            at = moment;
            char name[64];
            std::snprintf(name, sizeof name, "gallery-%d-%.1fs-%s", page + 1, moment, shape.name);
            ExpectLikeGolden(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GalleryShots,
                         ::testing::Values(ShotShape{"tall", 720, 1280},
                                           ShotShape{"wide", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

// On both shapes every card of every page lies on the screen, clear of the header, the
// footer and the other cards, with its caption inside it.
TEST_P(GalleryShots, CardsFitTheScreenWithoutOverlapping) {
    const ShotShape& shape = GetParam();
    Open(shape.width, shape.height);
    const ScreenRect header =
        RectOf(*world.Find("UI/Gallery/Header/ButtonBack/Frame")->GetComponent<toolkit::Widget>());
    const ScreenRect footer =
        RectOf(*world.Find("UI/Gallery/Footer/ButtonNext/Frame")->GetComponent<toolkit::Widget>());
    for (int page = 0; page < gallery->PageCount(); ++page) {
        gallery->ShowPage(page);
        world.Step();
        engine::SceneObject& pageObject = *gallery->pages[page].object;
        std::vector<ScreenRect> cards;
        for (std::size_t i = 0; i < pageObject.ChildCount(); ++i) {
            engine::SceneObject& card = pageObject.Child(i);
            const ScreenRect frame = RectOf(*card.Find("Frame")->GetComponent<toolkit::Widget>());
            const ScreenRect caption =
                RectOf(*card.Find("Caption")->GetComponent<toolkit::Widget>());
            EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= shape.width &&
                        frame.bottom <= shape.height)
                << card.Path() << " at " << frame;
            EXPECT_TRUE(frame.Contains(caption.left, caption.top) &&
                        frame.Contains(caption.right, caption.bottom))
                << card.Path() << ": caption " << caption << " outside " << frame;
            EXPECT_GT(frame.top, header.bottom) << card.Path();
            EXPECT_LT(frame.bottom, footer.top) << card.Path();
            for (const ScreenRect& other : cards) {
                EXPECT_FALSE(frame.Overlaps(other)) << card.Path() << " at " << frame;
            }
            cards.push_back(frame);
        }
        EXPECT_EQ(cards.size(), page < 2 ? 15u : 8u);
    }
}

// Turned on its side, the open page lays out anew: a style to a column, five across.
TEST_F(GalleryTest, FollowsTheScreenWhenTheDeviceTurns) {
    Open(720, 1280);
    const auto acrossTheTop = [this] {
        engine::SceneObject& page = *gallery->pages[0].object;
        const auto topOf = [](engine::SceneObject& card) {
            return RectOf(*card.Find("Frame")->GetComponent<toolkit::Widget>()).top;
        };
        int count = 0;
        for (std::size_t i = 0; i < page.ChildCount(); ++i) {
            count += std::abs(topOf(page.Child(i)) - topOf(page.Child(0))) < 1;
        }
        return count;
    };
    EXPECT_EQ(acrossTheTop(), 3);
    world.Backend().Rotate();
    world.Step(2);
    EXPECT_EQ(acrossTheTop(), 5);
}

TEST_F(GalleryTest, LongPressOnTheCreditsLogoOpensItAndEscapeGoesBack) {
    Build();
    ToMainMenu();
    Click(creditsButton);
    world.Advance(0.5);
    EXPECT_EQ(world.Find("UI/Gallery"), nullptr) << "built only when first opened";
    const ScreenRect logo = RectOf(*world.Find("UI/Credits/Logo")->GetComponent<toolkit::Widget>());
    const engine::Vector2 centre{(logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2};

    // A tap, or a hold let go too soon, is no long press.
    TapAt(centre);
    camera->PointerDown(centre);
    world.Advance(0.8);
    camera->PointerUp(centre);
    world.Advance(0.5);
    EXPECT_EQ(world.Find("UI/Gallery"), nullptr);

    camera->PointerDown(centre);
    world.Advance(1.05);
    ASSERT_NE(world.Find("UI/Gallery"), nullptr);
    gallery = world.Find("UI/Gallery")->GetComponent<UIGalleryScreen>();
    EXPECT_TRUE(gallery->Shown());
    camera->PointerUp(centre);
    world.Step();
    EXPECT_EQ(gallery->CurrentPage(), 0);

    Press(engine::KeyCode::RightArrow);
    EXPECT_EQ(gallery->CurrentPage(), 1);
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(gallery->Shown());
    // Back where it was opened, not further: the same Escape did not also leave the credits.
    EXPECT_EQ(VisibleScreens(), std::vector<std::string>{"Credits"});
    // Opened again, it is the same gallery, on its first page.
    camera->PointerDown(centre);
    world.Advance(1.05);
    camera->PointerUp(centre);
    world.Step();
    EXPECT_EQ(world.Find("UI/Gallery")->GetComponent<UIGalleryScreen>(), gallery.Get());
    EXPECT_TRUE(gallery->Shown());
    EXPECT_EQ(gallery->CurrentPage(), 0);
}

TEST_F(GalleryTest, ButtonsTurnThePagesAroundAndBackCloses) {
    Open(720, 1280);
    Click(world.Find("UI/Gallery/Footer/ButtonPrevious/Frame")->GetComponent<toolkit::Button>());
    EXPECT_EQ(gallery->CurrentPage(), gallery->PageCount() - 1);
    Click(world.Find("UI/Gallery/Footer/ButtonNext/Frame")->GetComponent<toolkit::Button>());
    EXPECT_EQ(gallery->CurrentPage(), 0);
    EXPECT_EQ(world.Find("UI/Gallery/Footer/PageNumber")->GetComponent<toolkit::Label>()->Text(),
              "1 / 4");
    Click(world.Find("UI/Gallery/Header/ButtonBack/Frame")->GetComponent<toolkit::Button>());
    EXPECT_FALSE(gallery->Shown());
}

// The real binary opens on it headless, and its report shows it.
TEST(GalleryRun, TheFlagOpensTheAppOnTheGallery) {
    testing_support::TempFolder folder("merrylarks-gallery");
    const fs::path report = folder.Path() / "report.json";
    const auto run = testing_support::RunApp(
        "--gallery --frames 30 --data-dir " + folder.Path().string() + " --headless --report " +
        report.string() + " --screenshot " + (folder.Path() / "gallery.png").string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(report);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("\"Gallery\""), std::string::npos);
    EXPECT_NE(text.find("RadialPlain\\nstrength 8"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.Path() / "gallery.png"));
}

}  // namespace
}  // namespace screens_test
