#include "app/scene/AppScene.h"

#include <cassert>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "app/ClickPlayer.h"
#include "app/EmptyListHint.h"
#include "app/KeyboardShortcuts.h"
#include "app/LongPress.h"
#include "app/MusicPlayer.h"
#include "app/ObjectState.h"
#include "app/ReadAlong.h"
#include "app/SelectableSongItem.h"
#include "app/Session.h"
#include "app/SwitchLook.h"
#include "app/UICreditsMenu.h"
#include "app/UIFavButton.h"
#include "app/UIGalleryScreen.h"
#include "app/UIMainScreen.h"
#include "app/UIPlayMenu.h"
#include "app/UIPreloaderScreen.h"
#include "app/UISelectionMenu.h"
#include "app/UISettingsScreen.h"
#include "app/UIWebButton.h"
#include "app/UIWelcomeMenu.h"
#include "app/scene/GalleryScene.h"
#include "app/scene/HouseAdsScene.h"
#include "app/scene/MainScene.h"
#include "app/scene/MoreGamesScene.h"
#include "app/scene/SceneKit.h"
#include "audio/SoundManager.h"
#include "audio/UIMusicButton.h"
#include "audio/UISoundButton.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "localization/CustomLocalization.h"
#include "toolkit/Grid.h"
#include "toolkit/Localize.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Slider.h"

namespace scene {
namespace {

using engine::Ref;
using engine::SceneObject;

// The object at `path` under `root`. The scene is built in code, so a missing one is a typo
// in this file: stop at once, in every build, rather than attach its parts to another object.
SceneObject& At(SceneObject& root, const std::string& path) {
    SceneObject* found = root.Find(path);
    if (!found) {
        engine::Log::Error("Scene: no object at " + root.Name() + "/" + path);
        assert(false && "a path in the scene builder names no object");
        std::abort();
    }
    return *found;
}

template <class T>
T* On(SceneObject& root, const std::string& path) {
    return At(root, path).GetComponent<T>();
}

// The button of a ButtonParts object ("Frame" inside it).
toolkit::Button* ButtonAt(SceneObject& root, const std::string& path) {
    return At(root, path).GetComponentInChildren<toolkit::Button>(true);
}

void Bind(toolkit::Button* button, std::function<void()> handler) {
    if (button) {
        button->SetOnClick(std::move(handler));
    }
}

// A Localize on the label at `path`, so that the screens can give it keys.
toolkit::Label* KeyedLabel(SceneObject& root, const std::string& path) {
    SceneObject& object = At(root, path);
    if (!object.GetComponent<toolkit::Localize>()) {
        object.AddComponent<toolkit::Localize>();
    }
    return object.GetComponent<toolkit::Label>();
}

// Finishes the list entry template: the entry's component and its parts.
void WireEntryTemplate(SceneObject& entry) {
    auto& item = entry.AddComponent<SelectableSongItem>();
    item.labelTitle = KeyedLabel(entry, "LabelTitle");
    item.labelTime = On<toolkit::Label>(entry, "LabelTime");
    item.iconBonus = On<toolkit::Sprite>(entry, "IconBonus");
}

// The overlay shown while something loads: a dimmed cover that keeps taps off the screen and a
// spinning indicator.
void BuildPreloader(SceneObject& root) {
    root.AddComponent<toolkit::Panel>().SetDepth(20);
    auto& cover =
        AddSprite(root, "Cover", "white", 6000, 6000, engine::Color{0.1f, 0.07f, 0.2f, 0.5f});
    cover.SetHitTarget(true);
    auto& preloader = root.AddComponent<UIPreloaderScreen>();
    preloader.indicator = AddSprite(root, "Indicator", "loading_icon", 120, 120);
}

}  // namespace

void BuildAppScene(engine::Scene& scene) {
    engine::Resources::RegisterTemplate(UIPreloaderScreen::kTemplatePath, BuildPreloader);
    // The sound manager outlives scene changes; it may already be there.
    if (!scene.FindObjectOfType<SoundManager>(true)) {
        auto& sound = scene.CreateRoot("Sound").AddComponent<SoundManager>();
        if (auto loop = SoundManager::LoadAudioClipFromResources("Sounds/background")) {
            sound.backgroundAudioClips.push_back(loop);
        }
    }

    std::unique_ptr<SceneObject> ui = BuildInterface();

    auto controllerObject = std::make_unique<SceneObject>("Main");
    UIMainScreen& controller = controllerObject->AddComponent<UIMainScreen>();
    controllerObject->AddComponent<KeyboardShortcuts>().mainScreen = controller;
    const Ref<UIMainScreen> main = controller;
    const auto on = [main](void (UIMainScreen::*handler)()) {
        return [main, handler] {
            if (main) {
                ((*main).*handler)();
            }
        };
    };
    auto click = SoundManager::LoadAudioClipFromResources("Sounds/click");

    // Start: the logo; a tap anywhere goes on at once.
    SceneObject& start = At(*ui, "Start");
    auto& skip = start.AddComponent<toolkit::Widget>();
    skip.SetSize(6000, 6000);
    skip.SetHitTarget(true);
    start.AddComponent<toolkit::Button>().SetOnClick(on(&UIMainScreen::OnBtnClickToWelcomeMenu));

    // Welcome.
    SceneObject& welcomeObject = At(*ui, "Welcome");
    auto& welcome = welcomeObject.AddComponent<UIWelcomeMenu>();
    welcome.labelText = KeyedLabel(welcomeObject, "TextView/Text");
    welcome.uiScrollViewText = On<toolkit::ScrollView>(welcomeObject, "TextView");
    Bind(ButtonAt(welcomeObject, "ButtonStart"), on(&UIMainScreen::OnBtnClickToMainMenu));

    // Main menu.
    SceneObject& menu = At(*ui, "MainMenu");
    // Each kind card clicks under its own name; the click comes first, since the card's
    // handler hides the menu it is on.
    const std::pair<const char*, void (UIMainScreen::*)()> cards[] = {
        {"Cards/ButtonGumption", &UIMainScreen::OnBtnClickPlayGumption},
        {"Cards/ButtonImagination", &UIMainScreen::OnBtnClickPlayImagination},
        {"Cards/ButtonEducation", &UIMainScreen::OnBtnClickPlayEducation},
        {"Cards/ButtonFavorite", &UIMainScreen::OnBtnClickPlayFavorite},
    };
    for (const auto& [path, handler] : cards) {
        auto& clicker = At(menu, path).AddComponent<ClickPlayer>();
        clicker.clip = click;
        Bind(ButtonAt(menu, path), [clicker = Ref<ClickPlayer>(clicker), open = on(handler)] {
            if (clicker) {
                clicker->Play();
            }
            open();
        });
    }
    Bind(ButtonAt(menu, "Footer/ButtonOptions"), on(&UIMainScreen::OnBtnClickOptions));
    Bind(ButtonAt(menu, "Footer/ButtonCredits"), on(&UIMainScreen::OnBtnClickCredits));

    // Selection.
    SceneObject& selectionObject = At(*ui, "Selection");
    auto& selection = selectionObject.AddComponent<UISelectionMenu>();
    // The lists copy this entry: its look and its component come from one builder.
    engine::Resources::RegisterTemplate("ui/SongEntry", [](SceneObject& root) {
        BuildListEntry(root);
        WireEntryTemplate(root);
    });
    SceneObject* entry =
        engine::Clone(*engine::Resources::LoadTemplate("ui/SongEntry"), &selectionObject);
    entry->SetActive(false);
    selection._selectionMenuItem = *entry;
    selection._listWidget = At(selectionObject, "List");
    selection._uiGrid = On<toolkit::Grid>(selectionObject, "List/View/Grid");
    selection._uiScrollView = On<toolkit::ScrollView>(selectionObject, "List/View");
    selection._selectionMenuSelectGameTypeLabel = KeyedLabel(selectionObject, "Header/Title");
    selection._selectionMenuSelectGameCountLabel =
        On<toolkit::Label>(selectionObject, "Header/Count");
    selection._icon = On<toolkit::Sprite>(selectionObject, "Header/Icon");
    auto& hint = At(selectionObject, "List").AddComponent<EmptyListHint>();
    hint.grid = selection._uiGrid;
    hint.hint = At(selectionObject, "List/LabelEmpty");
    Bind(ButtonAt(selectionObject, "Header/ButtonBack"),
         on(&UIMainScreen::OnBtnClickBackToMainMenu));
    Bind(ButtonAt(selectionObject, "Header/ButtonOptions"), on(&UIMainScreen::OnBtnClickOptions));

    // Play.
    SceneObject& playObject = At(*ui, "Play");
    auto& play = playObject.AddComponent<UIPlayMenu>();
    auto& player = playObject.AddComponent<MusicPlayer>();
    player.titleLabel = KeyedLabel(playObject, "Header/Title");
    player.textUiScrollView = On<toolkit::ScrollView>(playObject, "TextView/View");
    player.timeLabel = On<toolkit::Label>(playObject, "Player/TimeLabel");
    player.musicSlider = On<toolkit::Slider>(playObject, "Player/Slider");
    player.musicSliderState = At(playObject, "Player/Slider").AddComponent<ObjectState>();
    player.playButtonIcon = ButtonAt(playObject, "Player/ButtonPlay");
    player.textViewWidget = At(playObject, "TextView");
    player.playNextViewWidget = At(playObject, "NextView");
    player.playNextScrollView = On<toolkit::ScrollView>(playObject, "NextView/View");
    player.playNextGrid = On<toolkit::Grid>(playObject, "NextView/View/Grid");
    if (toolkit::Label* text = KeyedLabel(playObject, "TextView/View/Text")) {
        text->SetHitTarget(true);  // a tap on a sentence moves the track there
        auto& readAlong = text->Owner().AddComponent<ReadAlong>();
        readAlong.textLabel = text;
        readAlong.textScrollView = player.textUiScrollView;
        player.readAlong = readAlong;
    }
    play.selectionMenuItem = *entry;
    play.uiGrid = player.playNextGrid;
    play.uiScrollView = player.playNextScrollView;
    play.musicPlayer = player;
    Bind(ButtonAt(playObject, "Player/ButtonPlay"), on(&UIMainScreen::OnBtnClickPlayMusic));
    Bind(ButtonAt(playObject, "Header/ButtonBack"),
         on(&UIMainScreen::OnBtnClickBackToSelectionMenu));
    Bind(ButtonAt(playObject, "Player/ButtonOptions"), on(&UIMainScreen::OnBtnClickOptions));
    auto& fav = At(playObject, "Header/ButtonFavorite").AddComponent<UIFavButton>();
    fav.buttonFaw = ButtonAt(playObject, "Header/ButtonFavorite");
    play.favButton = fav;
    // The next-games control shows the list in place of the text, and back again.
    const Ref<SceneObject> textView = At(playObject, "TextView");
    const Ref<SceneObject> nextView = At(playObject, "NextView");
    Bind(ButtonAt(playObject, "Player/ButtonNextGames"), [textView, nextView] {
        if (textView && nextView) {
            const bool showNext = !nextView->ActiveSelf();
            nextView->SetActive(showNext);
            textView->SetActive(!showNext);
        }
    });

    // Credits.
    SceneObject& creditsObject = At(*ui, "Credits");
    auto& credits = creditsObject.AddComponent<UICreditsMenu>();
    Bind(ButtonAt(creditsObject, "Header/ButtonBack"),
         on(&UIMainScreen::OnBtnClickBackFromCreditsMenu));
    auto& web = At(creditsObject, "ButtonWeb").AddComponent<UIWebButton>();
    web.button = ButtonAt(creditsObject, "ButtonWeb");
    web.url = Config::WEB_SITE_URL;
    // A long press on the logo opens the maintainers' gallery over the credits. Few ever open
    // it, so it is built the first time (unless the app opens on it).
    const Ref<KeyboardShortcuts> keys = controllerObject->GetComponent<KeyboardShortcuts>();
    if (SceneObject* built = ui->Find("Gallery")) {
        keys->gallery = built->GetComponent<UIGalleryScreen>();
    }
    At(creditsObject, "Logo").GetComponent<toolkit::Sprite>()->SetHitTarget(true);
    At(creditsObject, "Logo").AddComponent<LongPress>().onLongPress = [root = Ref<SceneObject>(*ui),
                                                                       keys] {
        if (!root || !keys) {
            return;
        }
        if (!keys->gallery) {
            UIGalleryScreen& gallery = BuildGallery(*root);
            LayOutGallery(gallery.Owner());
            keys->gallery = gallery;
        }
        keys->gallery->Show(true);
    };

    // Settings.
    SceneObject& settingsObject = At(*ui, "Settings");
    auto& settings = settingsObject.AddComponent<UISettingsScreen>();
    const Ref<UISettingsScreen> s = settings;
    const auto onSettings = [s](void (UISettingsScreen::*handler)()) {
        return [s, handler] {
            if (s) {
                ((*s).*handler)();
            }
        };
    };
    toolkit::Button* english = ButtonAt(settingsObject, "ButtonLanguageEN");
    toolkit::Button* latvian = ButtonAt(settingsObject, "ButtonLanguageLV");
    toolkit::Button* russian = ButtonAt(settingsObject, "ButtonLanguageRU");
    settings.buttonSetLanguageEN = english;
    settings.buttonSetLanguageLV = latvian;
    settings.buttonSetLanguageRU = russian;
    Bind(english, onSettings(&UISettingsScreen::OnBtnClickLanguageEN));
    Bind(latvian, onSettings(&UISettingsScreen::OnBtnClickLanguageLV));
    Bind(russian, onSettings(&UISettingsScreen::OnBtnClickLanguageRU));
    Bind(ButtonAt(settingsObject, "ButtonClose"), onSettings(&UISettingsScreen::OnBtnClickClose));
    // The sound switch's own sprite shows its state, so the icon is its button; the row
    // around it passes its taps on.
    SceneObject& soundObject = At(settingsObject, "ButtonSound");
    auto& sound = soundObject.AddComponent<UISoundButton>();
    SceneObject& soundIcon = At(soundObject, "Icon");
    soundIcon.GetComponent<toolkit::Sprite>()->SetHitTarget(true);
    auto& soundButton = soundIcon.AddComponent<toolkit::Button>();
    sound.buttonSound = soundButton;
    sound.labelSoundsState = On<toolkit::Label>(soundObject, "Label");
    sound.settingsLanguageChanged = &Session::onSettingsLanguageChanged();
    const Ref<toolkit::Button> soundRef = soundButton;
    Bind(ButtonAt(settingsObject, "ButtonSound"), [soundRef] {
        if (soundRef) {
            soundRef->OnClick();
        }
    });
    SceneObject& musicObject = At(settingsObject, "ButtonMusic");
    auto& music = musicObject.AddComponent<UIMusicButton>();
    music.buttonMusic = ButtonAt(settingsObject, "ButtonMusic");
    music.buttonMusicIcon = On<toolkit::Sprite>(musicObject, "Icon");
    music.labeMusicState = On<toolkit::Label>(musicObject, "Label");
    music.settingsLanguageChanged = &Session::onSettingsLanguageChanged();
    const auto addSwitchLook = [](SceneObject& row, std::function<bool()> isOn) {
        auto& look = row.AddComponent<SwitchLook>();
        look.track = On<toolkit::Sprite>(row, "Switch/Track");
        look.knob = On<toolkit::Sprite>(row, "Switch/Knob");
        look.onColor = scene::palette::kAccent;
        look.isOn = std::move(isOn);
    };
    addSwitchLook(soundObject, [] { return SoundManager::SoundsEnabled(); });
    addSwitchLook(musicObject, [] { return !SoundManager::MusicMute(); });

    controller.menuStart = start;
    controller.menuWelcome = welcome;
    controller.menuMain = menu;
    controller.menuSelection = selection;
    controller.menuPlay = play;
    controller.menuCredits = credits;
    controller.settingsScreen = settings;
    controller.favButton = fav;
    controller.musicPlayer = player;
    controller._menuFavoriteGameCountLabel = On<toolkit::Label>(menu, "Cards/ButtonFavorite/Count");

    // The controller wakes first: it builds the catalogue and chooses the language before any
    // label asks for a text, and hides the screens before they wake.
    const Ref<SceneObject> menuRef = menu;
    const Ref<SceneObject> playRef = playObject;
    scene.AddRoot(std::move(controllerObject));
    scene.AddRoot(std::move(ui));
    if (menuRef && playRef) {
        BuildHouseAds(scene, *menuRef, *playRef);
        BuildMoreGames(scene, *menuRef);
    }
    // Binds the table to the language setup and fetches the published tables at the first
    // frame.
    scene.CreateRoot("_Loc").AddComponent<CustomLocalization>();
}

}  // namespace scene
