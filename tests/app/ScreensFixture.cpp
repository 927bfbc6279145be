#include "app/ScreensFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ReadAlong.h"
#include "app/Session.h"
#include "engine/analytics/AnalyticsKit.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "toolkit/Atlas.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/Root.h"

namespace screens_test {
namespace {

using engine::SceneObject;

constexpr const char* kEntryTemplate = "test/SongEntry";

std::shared_ptr<toolkit::Atlas> Atlas() {
    return toolkit::Atlas::Load("ui/Main");
}

toolkit::Sprite& AddSprite(SceneObject& object, const std::string& sprite, float w, float h) {
    auto& widget = object.AddComponent<toolkit::Sprite>();
    widget.SetAtlas(Atlas());
    widget.SetSpriteName(sprite);
    widget.SetSize(w, h);
    return widget;
}

toolkit::Label& AddLabel(SceneObject& parent, const std::string& name,
                         const std::string& key = {}) {
    SceneObject& object = parent.CreateChild(name);
    auto& label = object.AddComponent<toolkit::Label>();
    label.SetSize(600, 60);
    if (!key.empty()) {
        object.AddComponent<toolkit::Localize>().SetKey(key);
    }
    return label;
}

toolkit::Button& AddButton(SceneObject& parent, const std::string& name,
                           std::function<void()> handler = {},
                           const std::string& sprite = "white") {
    SceneObject& object = parent.CreateChild(name);
    AddSprite(object, sprite, 100, 100).SetHitTarget(true);
    auto& button = object.AddComponent<toolkit::Button>();
    if (handler) {
        button.SetOnClick(std::move(handler));
    }
    return button;
}

// A clipping scroll view of 600 x 400 with its content inside.
toolkit::ScrollView& AddScrollView(SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.CreateChild(name);
    auto& panel = object.AddComponent<toolkit::Panel>();
    panel.SetClipping(toolkit::Clipping::SoftClip);
    panel.SetBaseClipRegion({0, 0, 600, 400});
    return object.AddComponent<toolkit::ScrollView>();
}

// One list entry: a tinted frame that takes taps, the title, the track's length, the bonus.
void BuildEntry(SceneObject& root) {
    AddSprite(root, "entry_frame", 600, 100).SetHitTarget(true);
    root.AddComponent<toolkit::Button>();
    auto& item = root.AddComponent<SelectableSongItem>();
    toolkit::Label& titleLabel = AddLabel(root, "Title");
    titleLabel.Owner().AddComponent<toolkit::Localize>();
    item.labelTitle = titleLabel;
    item.labelTime = AddLabel(root, "Time");
    SceneObject& bonus = root.CreateChild("Bonus");
    item.iconBonus = AddSprite(bonus, "bonus_icon", 40, 40);
    bonus.SetActive(false);
}

Ref<toolkit::Grid> AddGrid(toolkit::ScrollView& view) {
    auto& grid = view.Owner().CreateChild("Grid").AddComponent<toolkit::Grid>();
    grid.arrangement = toolkit::Grid::Arrangement::Vertical;
    grid.cellWidth = 600;
    grid.cellHeight = 110;
    return grid;
}

}  // namespace

void ScreensFixture::Build() {
    world.GetScene().CreateRoot("Sound").AddComponent<SoundManager>();
    engine::Resources::RegisterTemplate(kEntryTemplate, BuildEntry);

    auto ui = std::make_unique<SceneObject>("UI");
    ui->AddComponent<toolkit::Root>();
    camera = ui->AddComponent<toolkit::UiCamera>();
    auto controllerObject = std::make_unique<SceneObject>("Controller");
    UIMainScreen& controller = controllerObject->AddComponent<UIMainScreen>();
    main = controller;
    keys = controllerObject->AddComponent<KeyboardShortcuts>();
    const Ref<UIMainScreen> c = controller;
    const auto on = [c](void (UIMainScreen::*handler)()) {
        return [c, handler] {
            if (c) {
                ((*c).*handler)();
            }
        };
    };

    start = ui->CreateChild("Start");
    AddButton(*start, "Skip", on(&UIMainScreen::OnBtnClickToWelcomeMenu));

    SceneObject& welcomeObject = ui->CreateChild("Welcome");
    welcome = welcomeObject.AddComponent<UIWelcomeMenu>();
    toolkit::ScrollView& welcomeView = AddScrollView(welcomeObject, "View");
    welcome->uiScrollViewText = welcomeView;
    welcome->labelText = AddLabel(welcomeView.Owner(), "Text");

    mainMenu = ui->CreateChild("Main");
    favoriteCount = AddLabel(*mainMenu, "FavoriteCount");
    gumption = AddButton(*mainMenu, "Gumption", on(&UIMainScreen::OnBtnClickPlayGumption));
    imagination = AddButton(*mainMenu, "Imagination", on(&UIMainScreen::OnBtnClickPlayImagination));
    education = AddButton(*mainMenu, "Education", on(&UIMainScreen::OnBtnClickPlayEducation));
    favorite = AddButton(*mainMenu, "Favorite", on(&UIMainScreen::OnBtnClickPlayFavorite));
    creditsButton = AddButton(*mainMenu, "Credits", on(&UIMainScreen::OnBtnClickCredits));
    options = AddButton(*mainMenu, "Options", on(&UIMainScreen::OnBtnClickOptions));

    SceneObject& selectionObject = ui->CreateChild("Selection");
    selection = selectionObject.AddComponent<UISelectionMenu>();
    selectionTitle = AddLabel(selectionObject, "Title", "menuSelection.labelSelectedGameGumption");
    selectionCount = AddLabel(selectionObject, "Count");
    selectionIcon = AddSprite(selectionObject.CreateChild("Icon"), "white", 80, 80);
    toolkit::ScrollView& list = AddScrollView(selectionObject, "List");
    selectionGrid = AddGrid(list);
    SceneObject* entryTemplate =
        engine::Clone(*engine::Resources::LoadTemplate(kEntryTemplate), &selectionObject);
    selection->_selectionMenuItem = entryTemplate;
    selection->_listWidget = list.Owner();
    selection->_uiGrid = selectionGrid;
    selection->_uiScrollView = list;
    selection->_selectionMenuSelectGameTypeLabel = selectionTitle;
    selection->_selectionMenuSelectGameCountLabel = selectionCount;
    selection->_icon = selectionIcon;
    selectionBack = AddButton(selectionObject, "Back", on(&UIMainScreen::OnBtnClickBackToMainMenu));

    SceneObject& playObject = ui->CreateChild("Play");
    play = playObject.AddComponent<UIPlayMenu>();
    player = playObject.AddComponent<MusicPlayer>();
    title = AddLabel(playObject, "Title");
    textViewWidget = playObject.CreateChild("TextView");
    textView = AddScrollView(*textViewWidget, "View");
    text = AddLabel(textView->Owner(), "Text");
    text->SetPivot(toolkit::Pivot::Top);
    text->SetOverflow(toolkit::Overflow::ResizeHeight);
    text->SetFontSize(28);
    text->SetHitTarget(true);
    text->Owner().GetTransform().SetLocalPosition({0, 200, 0});
    readAlong = text->Owner().AddComponent<ReadAlong>();
    nextViewWidget = playObject.CreateChild("NextView");
    toolkit::ScrollView& nextView = AddScrollView(*nextViewWidget, "View");
    nextGrid = AddGrid(nextView);
    time = AddLabel(playObject, "Time");
    SceneObject& sliderObject = playObject.CreateChild("Slider");
    auto& sliderTrack = sliderObject.AddComponent<toolkit::Widget>();
    sliderTrack.SetSize(500, 60);
    sliderTrack.SetHitTarget(true);
    slider = sliderObject.AddComponent<toolkit::Slider>();
    slider->SetBackground(&sliderTrack);
    sliderState = sliderObject.AddComponent<ObjectState>();
    playButton = AddButton(playObject, "PlayButton", on(&UIMainScreen::OnBtnClickPlayMusic),
                           MusicPlayer::BUTTON_PLAY_ICON);
    playBack = AddButton(playObject, "Back", on(&UIMainScreen::OnBtnClickBackToSelectionMenu));
    favButton = AddButton(playObject, "Fav", {}, UIFavButton::FAV_OFF_ICON);
    fav = favButton->Owner().AddComponent<UIFavButton>();
    fav->buttonFaw = favButton;
    play->selectionMenuItem = entryTemplate;
    play->uiGrid = nextGrid;
    play->uiScrollView = nextView;
    play->musicPlayer = player;
    player->titleLabel = title;
    readAlong->textLabel = text;
    readAlong->textScrollView = textView;
    player->readAlong = readAlong;
    player->textUiScrollView = textView;
    player->timeLabel = time;
    player->musicSlider = slider;
    player->musicSliderState = sliderState;
    player->playButtonIcon = playButton;
    player->textViewWidget = textViewWidget;
    player->playNextViewWidget = nextViewWidget;
    player->playNextScrollView = nextView;
    player->playNextGrid = nextGrid;

    SceneObject& creditsObject = ui->CreateChild("Credits");
    credits = creditsObject.AddComponent<UICreditsMenu>();
    creditsBack =
        AddButton(creditsObject, "Back", on(&UIMainScreen::OnBtnClickBackFromCreditsMenu));

    SceneObject& settingsObject = ui->CreateChild("Settings");
    settings = settingsObject.AddComponent<UISettingsScreen>();
    const Ref<UISettingsScreen> s = settings;
    const auto onSettings = [s](void (UISettingsScreen::*handler)()) {
        return [s, handler] {
            if (s) {
                ((*s).*handler)();
            }
        };
    };
    languageEN =
        AddButton(settingsObject, "EN", onSettings(&UISettingsScreen::OnBtnClickLanguageEN));
    languageLV =
        AddButton(settingsObject, "LV", onSettings(&UISettingsScreen::OnBtnClickLanguageLV));
    languageRU =
        AddButton(settingsObject, "RU", onSettings(&UISettingsScreen::OnBtnClickLanguageRU));
    settings->buttonSetLanguageEN = languageEN;
    settings->buttonSetLanguageLV = languageLV;
    settings->buttonSetLanguageRU = languageRU;
    settingsClose =
        AddButton(settingsObject, "Close", onSettings(&UISettingsScreen::OnBtnClickClose));
    toolkit::Button& sound = AddButton(settingsObject, "Sound", {}, "button_sound_icon_01");
    soundButton = sound.Owner().AddComponent<UISoundButton>();
    soundButton->buttonSound = sound;
    soundLabel = AddLabel(sound.Owner(), "Label");
    soundButton->labelSoundsState = soundLabel;
    soundButton->settingsLanguageChanged = &Session::onSettingsLanguageChanged();
    toolkit::Button& music = AddButton(settingsObject, "Music");
    musicButton = music.Owner().AddComponent<UIMusicButton>();
    musicButton->buttonMusic = music;
    musicButton->buttonMusicIcon =
        AddSprite(music.Owner().CreateChild("Icon"), "music_icon_01", 60, 60);
    musicLabel = AddLabel(music.Owner(), "Label");
    musicButton->settingsLanguageChanged = &Session::onSettingsLanguageChanged();
    musicButton->labeMusicState = musicLabel;

    controller.menuStart = start;
    controller.menuWelcome = welcome;
    controller.menuMain = mainMenu;
    controller.menuSelection = selection;
    controller.menuPlay = play;
    controller.menuCredits = credits;
    controller.settingsScreen = settings;
    controller.favButton = fav;
    controller.musicPlayer = player;
    controller._menuFavoriteGameCountLabel = favoriteCount;

    // The controller wakes first: it chooses the language before any label asks for a text,
    // and hides the screens before they wake (each wakes when first shown).
    world.GetScene().AddRoot(std::move(controllerObject));
    world.GetScene().AddRoot(std::move(ui));
}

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
    engine::Resources::ClearFolders();
    engine::Resources::AddFolder(to);
    engine::Resources::AddFolder(MERRYLARKS_SOURCE_RESOURCES);
}

void ScreensFixture::Click(const Ref<toolkit::Button>& button) {
    Click(button.Get());
}

void ScreensFixture::Click(toolkit::Button* button) {
    ASSERT_TRUE(button);
    button->OnClick();
    world.Step();
}

std::vector<std::string> ScreensFixture::VisibleScreens() const {
    std::vector<std::string> shown;
    const engine::SceneObject* screens[] = {
        start.Get(),    &welcome->Owner(), mainMenu.Get(),    &selection->Owner(),
        &play->Owner(), &credits->Owner(), &settings->Owner()};
    for (const engine::SceneObject* screen : screens) {
        if (screen->ActiveSelf()) {
            shown.push_back(screen->Name());
        }
    }
    return shown;
}

std::vector<std::string> ScreensFixture::Events(std::size_t from) {
    std::vector<std::string> names;
    const auto& events = engine::AnalyticsKit::Events();
    for (std::size_t i = from; i < events.size(); ++i) {
        const auto it = events[i].parameters.find("event");
        names.push_back(it != events[i].parameters.end() ? it->second : events[i].name);
    }
    return names;
}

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
    return *entry.GetComponent<toolkit::Button>();
}

SelectableSongItem& ScreensFixture::EntryItem(engine::SceneObject& entry) {
    return *entry.GetComponent<SelectableSongItem>();
}

void ScreensFixture::PlayOn(double seconds) {
    const double frame = world.Backend().FrameSeconds();
    world.Backend().SetFrameSeconds(0.1);
    world.Advance(seconds);
    world.Backend().SetFrameSeconds(frame);
}

void ScreensFixture::ToMainMenu() {
    world.Advance(main->welcomeScreenDelay + 0.1);
}

void ScreensFixture::OpenGame(GameType kind, int entry) {
    const Ref<toolkit::Button> kindButtons[] = {gumption, imagination, education, favorite};
    Click(kindButtons[static_cast<int>(kind) - 1]);
    const auto entries = Entries(selectionGrid);
    ASSERT_LT(static_cast<std::size_t>(entry), entries.size());
    Click(&EntryButton(*entries[static_cast<std::size_t>(entry)]));
}

}  // namespace screens_test
