/*
 * Gives the screen tests their hands and eyes: it loads the start scene into a headless world,
 * finds the objects and components by path, and turns taps, drags and screen readings into calls
 * on them. Build fills the handles that the later calls go through, so resources and screen size
 * have to be set before it. Input goes through the UI camera at screen pixels and is followed by a
 * world step, so the next reading sees its effect. Readings come from widget geometry, the painted
 * screen, object active flags and the analytics log.
 */
#include "app/ScreensFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/scene/StartScene.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"

namespace screens_test {
namespace {

using engine::SceneObject;

// Returns a reference, so a missing path cannot be passed on as null. ADD_FAILURE records the path
// without stopping anything, and the abort then ends the whole test program.
SceneObject& At(SceneObject& root, const std::string& path) {
    SceneObject* found = root.Find(path);
    if (!found) {
        ADD_FAILURE() << "the scene has no " << root.Name() << "/" << path;
        std::abort();
    }
    return *found;
}

// Looks up a component that has to sit on the object at the path itself, not on a child. A missing
// one is reported but null is still returned, so the caller carries on after the failure.
template <class T>
T* On(SceneObject& root, const std::string& path) {
    T* component = At(root, path).GetComponent<T>();
    EXPECT_TRUE(component) << root.Name() << "/" << path;
    return component;
}

// A button of the scene: the one on the object's frame (or the object itself).
toolkit::Button* ButtonAt(SceneObject& root, const std::string& path) {
    toolkit::Button* button = At(root, path).GetComponentInChildren<toolkit::Button>(true);
    EXPECT_TRUE(button) << root.Name() << "/" << path;
    return button;
}

// Needs a loaded scene: front() on an empty list of roots is undefined. The first root is taken as
// the one whose scale and projection apply to the screens.
toolkit::Root& UiRoot() {
    return *toolkit::Root::All().front();
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
    return out << "[" << rect.left << ", " << rect.top << " - " << rect.right << ", " << rect.bottom
               << "]";
}

void ScreensFixture::UseScreen(int width, int height) {
    world.Facts().screenWidth = width;
    world.Facts().screenHeight = height;
}

// The scene has to be registered before it can be loaded by name. The handles are filled here
// once, so a test that uses one before this call finds it empty.
void ScreensFixture::Build() {
    RegisterStartScene();
    world.GetScene().LoadNow(kStartSceneName);
    SceneObject& controller = *world.Find("Main");
    SceneObject& ui = *world.Find("UI");
    main = controller.GetComponent<UIMainScreen>();
    keys = controller.GetComponent<KeyboardShortcuts>();
    camera = ui.GetComponent<toolkit::UiCamera>();

    start = At(ui, "Start");
    startSkip = start->GetComponent<toolkit::Button>();
    welcome = On<UIWelcomeMenu>(ui, "Welcome");

    mainMenu = At(ui, "MainMenu");
    favoriteCount = On<toolkit::Label>(*mainMenu, "Cards/ButtonFavorite/Count");
    gumption = ButtonAt(*mainMenu, "Cards/ButtonGumption");
    imagination = ButtonAt(*mainMenu, "Cards/ButtonImagination");
    education = ButtonAt(*mainMenu, "Cards/ButtonEducation");
    favorite = ButtonAt(*mainMenu, "Cards/ButtonFavorite");
    creditsButton = ButtonAt(*mainMenu, "Footer/ButtonCredits");
    options = ButtonAt(*mainMenu, "Footer/ButtonOptions");

    SceneObject& selectionObject = At(ui, "Selection");
    selection = selectionObject.GetComponent<UISelectionMenu>();
    selectionTitle = On<toolkit::Label>(selectionObject, "Header/Title");
    selectionCount = On<toolkit::Label>(selectionObject, "Header/Count");
    selectionIcon = On<toolkit::Sprite>(selectionObject, "Header/Icon");
    selectionGrid = On<toolkit::Grid>(selectionObject, "List/View/Grid");
    selectionView = On<toolkit::ScrollView>(selectionObject, "List/View");
    selectionBack = ButtonAt(selectionObject, "Header/ButtonBack");
    selectionOptions = ButtonAt(selectionObject, "Header/ButtonOptions");

    SceneObject& playObject = At(ui, "Play");
    play = playObject.GetComponent<UIPlayMenu>();
    player = playObject.GetComponent<MusicPlayer>();
    title = On<toolkit::Label>(playObject, "Header/Title");
    // The outer object is kept for the panel as a whole, while the scroll view is the View child
    // inside it. NextView below is split the same way.
    textViewWidget = At(playObject, "TextView");
    textView = On<toolkit::ScrollView>(playObject, "TextView/View");
    text = On<toolkit::Label>(playObject, "TextView/View/Text");
    // Shares its object with the text label above, just as the slider and its state share one
    // further down, so those paths are looked up twice for different components.
    readAlong = On<ReadAlong>(playObject, "TextView/View/Text");
    nextViewWidget = At(playObject, "NextView");
    nextView = On<toolkit::ScrollView>(playObject, "NextView/View");
    nextGrid = On<toolkit::Grid>(playObject, "NextView/View/Grid");
    time = On<toolkit::Label>(playObject, "Player/TimeLabel");
    slider = On<toolkit::Slider>(playObject, "Player/Slider");
    sliderState = On<ObjectState>(playObject, "Player/Slider");
    playButton = ButtonAt(playObject, "Player/ButtonPlay");
    nextGamesButton = ButtonAt(playObject, "Player/ButtonNextGames");
    playOptions = ButtonAt(playObject, "Player/ButtonOptions");
    playBack = ButtonAt(playObject, "Header/ButtonBack");
    fav = On<UIFavButton>(playObject, "Header/ButtonFavorite");
    // Taken from the component's own field rather than by path, so tests tap the very button the
    // component is wired to.
    favButton = fav->buttonFaw;

    SceneObject& creditsObject = At(ui, "Credits");
    credits = creditsObject.GetComponent<UICreditsMenu>();
    creditsBack = ButtonAt(creditsObject, "Header/ButtonBack");

    SceneObject& settingsObject = At(ui, "Settings");
    settings = settingsObject.GetComponent<UISettingsScreen>();
    languageEN = ButtonAt(settingsObject, "ButtonLanguageEN");
    languageLV = ButtonAt(settingsObject, "ButtonLanguageLV");
    languageRU = ButtonAt(settingsObject, "ButtonLanguageRU");
    settingsClose = ButtonAt(settingsObject, "ButtonClose");
    soundButton = On<UISoundButton>(settingsObject, "ButtonSound");
    soundLabel = On<toolkit::Label>(settingsObject, "ButtonSound/Label");
    musicButton = On<UIMusicButton>(settingsObject, "ButtonMusic");
    musicLabel = On<toolkit::Label>(settingsObject, "ButtonMusic/Label");
}

// Builds the mirror out of symbolic links. With "English/WhereHeLives.ogg" missing, English
// becomes a real folder whose other files are linked one by one, and the remaining top entries are
// linked whole. Paths must have the form folder/file, because nothing deeper than that is
// compared. Call it once per test: a link that already exists makes create_symlink throw.
void ScreensFixture::UseResourcesWithout(const std::vector<std::string>& missing) {
    namespace fs = std::filesystem;
    const fs::path from = MERRYLARKS_BUILD_RESOURCES;
    const fs::path to = mirror_.Path();
    const auto lacks = [&](const fs::path& relative) {
        return std::find(missing.begin(), missing.end(), relative.generic_string()) !=
               missing.end();
    };
    for (const auto& top : fs::directory_iterator(from)) {
        const fs::path name = top.path().filename();
        // A folder is touched when the first part of a missing path equals its name. It cannot be
        // linked whole then, as the link would show the missing file again.
        const bool touched = std::any_of(missing.begin(), missing.end(), [&](const std::string& m) {
            return fs::path(m).begin()->string() == name.string();
        });
        if (!touched) {
            fs::create_symlink(top.path(), to / name);
            continue;
        }
        fs::create_directory(to / name);
        for (const auto& file : fs::directory_iterator(top.path())) {
            if (!lacks(name / file.path().filename())) {
                fs::create_symlink(file.path(), to / name / file.path().filename());
            }
        }
    }
    // The folders set before are dropped first, or the missing files could still be found through
    // them.
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(to);
    engine::Resources::AddFolder(MERRYLARKS_SOURCE_RESOURCES);
}

void ScreensFixture::Click(const Ref<toolkit::Button>& button) {
    Click(button.Get());
}

// The assertions here return from this method alone, so the calling test goes on after a failed
// tap.
void ScreensFixture::Click(toolkit::Button* button) {
    ASSERT_TRUE(button);
    auto* widget = button->Owner().GetComponent<toolkit::Widget>();
    if (!widget) {
        // A test's own button, on no screen: nothing to aim at, so it is clicked directly.
        button->OnClick();
        world.Step();
        return;
    }
    // An entry scrolled out of its list's window is brought into it first, as a finger would.
    if (auto* view = button->Owner().GetComponentInParent<toolkit::ScrollView>()) {
        // Both rectangles are in screen pixels, so they can be compared directly, while the scroll
        // view moves in its own units. An entry ending at 900 in a window ending at 800 gives 100
        // pixels, which is 50 units at a scale of 2. An entry above the window gives a negative
        // value and moves the content the other way.
        const ScreenRect clip = ClipOf(*view);
        const ScreenRect at = RectOf(*widget);
        const float pixels = UiRoot().PixelScale();
        float down = 0;  // screen pixels the content moves up
        if (at.bottom > clip.bottom) {
            down = at.bottom - clip.bottom;
        } else if (at.top < clip.top) {
            down = at.top - clip.top;
        }
        if (down != 0) {
            view->MoveRelative({0, down / pixels});
            // The step comes before the rectangle is read again below, so the tap is aimed at
            // where the entry is after scrolling.
            world.Step();
        }
    }
    const ScreenRect rect = RectOf(*widget);
    const engine::Vector2 centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const toolkit::Widget* hit = camera->Raycast(centre);
    // Owners are compared, not widgets, since the button and the widget that is hit are separate
    // components of one object.
    ASSERT_TRUE(hit && &hit->Owner() == &button->Owner())
        << "a tap on " << button->Owner().Path() << " at " << rect << " reaches "
        << (hit ? hit->Owner().Path() : std::string("nothing"));
    TapAt(centre);
}

// Press and release fall within the same frame, with no movement between them. DragOnScreen steps
// after the press instead.
void ScreensFixture::TapAt(engine::Vector2 screen) {
    camera->PointerDown(screen);
    camera->PointerUp(screen);
    world.Step();
}

void ScreensFixture::DragOnScreen(engine::Vector2 from, engine::Vector2 to, int steps) {
    camera->PointerDown(from);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land exactly on the end point: from x 0 to 200 in 10
        // steps, the moves go to 20, 40 and so on up to 200. With steps at 0 there are no moves,
        // just the press and a release at the end point.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        camera->PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        world.Step();
    }
    camera->PointerUp(to);
    world.Step();
}

ScreenRect ScreensFixture::ScreenBounds(const std::array<engine::Vector3, 4>& corners) {
    // Starts inside out, so the first corner replaces all four sides. Taking the least and
    // greatest values makes the order of the corners irrelevant, as well as which way the world's
    // y runs.
    ScreenRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector3& corner : corners) {
        const engine::Vector2 p = UiRoot().WorldToScreen(corner);
        rect.left = std::min(rect.left, p.x);
        rect.right = std::max(rect.right, p.x);
        rect.top = std::min(rect.top, p.y);
        rect.bottom = std::max(rect.bottom, p.y);
    }
    return rect;
}

ScreenRect ScreensFixture::RectOf(const toolkit::Widget& widget) {
    return ScreenBounds(widget.WorldCorners());
}

ScreenRect ScreensFixture::ClipOf(const toolkit::ScrollView& view) {
    return ScreenBounds(view.GetPanel()->WorldClipCorners());
}

sdl::OffscreenScreen& ScreensFixture::Paint() {
    // The screen is created at the first call with the size set at that moment and reused
    // afterwards, so a later UseScreen does not resize it.
    if (!screen_) {
        screen_ =
            sdl::OffscreenScreen::Create(world.Facts().screenWidth, world.Facts().screenHeight);
    }
    EXPECT_TRUE(screen_);
    screen_->Paint();
    return *screen_;
}

std::vector<std::pair<int, int>> ScreensFixture::PixelsPaintedBy(toolkit::Label& label) {
    const int width = world.Facts().screenWidth;
    const int height = world.Facts().screenHeight;
    // The first picture has to be copied, row by row, because Paint draws again into the same
    // screen object. The rest of the screen should hold still over the frame between the two
    // pictures, or its changes are counted as the label's.
    std::vector<engine::Color> with(static_cast<std::size_t>(width * height));
    sdl::OffscreenScreen& screen = Paint();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            with[static_cast<std::size_t>(y * width + x)] = screen.PixelAt(x, y);
        }
    }
    const float alpha = label.Alpha();
    label.SetAlpha(0);
    world.Step();
    Paint();
    // The alpha is back on the label, but the painted screen still shows the picture without it,
    // which the loop below compares. The label appears again at the next Paint.
    label.SetAlpha(alpha);
    std::vector<std::pair<int, int>> painted;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color a = with[static_cast<std::size_t>(y * width + x)];
            const engine::Color b = screen.PixelAt(x, y);
            const float change =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Compares the channel that changed most, on a scale of 0 to 1. The limit is about
            // 0.031, so a change from 0.50 to 0.52 is ignored and one from 0.50 to 0.55 counts.
            if (change >= 8 / 255.0f) {
                painted.emplace_back(x, y);
            }
        }
    }
    return painted;
}

std::vector<std::string> ScreensFixture::VisibleScreens() const {
    std::vector<std::string> shown;
    const engine::SceneObject* screens[] = {
        start.Get(),    &welcome->Owner(), mainMenu.Get(),    &selection->Owner(),
        &play->Owner(), &credits->Owner(), &settings->Owner()};
    for (const engine::SceneObject* screen : screens) {
        // Reads the object's own flag, so more than one name, or none, can come back.
        if (screen->ActiveSelf()) {
            shown.push_back(screen->Name());
        }
    }
    return shown;
}

// To see what one action reported, note the size of the list before it and pass that as the start;
// a start at or past the end gives an empty list. An event without an "event" parameter is listed
// under its own name.
std::vector<std::string> ScreensFixture::Events(std::size_t from) {
    std::vector<std::string> names;
    const auto& events = engine::AnalyticsKit::Events();
    for (std::size_t i = from; i < events.size(); ++i) {
        const auto it = events[i].parameters.find("event");
        names.push_back(it != events[i].parameters.end() ? it->second : events[i].name);
    }
    return names;
}

// Inactive children are skipped, so a position in the result can differ from the child index in
// the grid.
std::vector<engine::SceneObject*> ScreensFixture::Entries(const Ref<toolkit::Grid>& grid) {
    std::vector<engine::SceneObject*> entries;
    for (std::size_t i = 0; i < grid->Owner().ChildCount(); ++i) {
        if (grid->Owner().Child(i).ActiveSelf()) {
            entries.push_back(&grid->Owner().Child(i));
        }
    }
    return entries;
}

toolkit::Button& ScreensFixture::EntryButton(engine::SceneObject& entry) {
    return *entry.GetComponentInChildren<toolkit::Button>(true);
}

SelectableSongItem& ScreensFixture::EntryItem(engine::SceneObject& entry) {
    return *entry.GetComponent<SelectableSongItem>();
}

// Makes the frames longer for this stretch and then puts the former length back: 30 seconds take
// about 300 frames.
void ScreensFixture::PlayOn(double seconds) {
    const double frame = world.Backend().FrameSeconds();
    world.Backend().SetFrameSeconds(0.1);
    world.Advance(seconds);
    world.Backend().SetFrameSeconds(frame);
}

void ScreensFixture::ToMainMenu() {
    // The extra tenth of a second carries the clock past the delay instead of stopping right on
    // it.
    world.Advance(main->welcomeScreenDelay + 0.1);
}

void ScreensFixture::OpenGame(GameType kind, int entry) {
    // The order must follow the numbering of GameType, which is taken to start at 1: the kind with
    // value 1 picks index 0, gumption. A value outside 1 to 4 would read past the array.
    const Ref<toolkit::Button> kindButtons[] = {gumption, imagination, education, favorite};
    Click(kindButtons[static_cast<int>(kind) - 1]);
    const auto entries = Entries(selectionGrid);
    // Entries count from 0, so 8 is the ninth. A negative entry turns into a huge unsigned number
    // and fails here too.
    ASSERT_LT(static_cast<std::size_t>(entry), entries.size());
    Click(&EntryButton(*entries[static_cast<std::size_t>(entry)]));
}

}  // namespace screens_test
