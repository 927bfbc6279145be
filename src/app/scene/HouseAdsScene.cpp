#include "app/scene/HouseAdsScene.h"

#include "ads/BannerHouseAd.h"
#include "ads/HouseAdsManager.h"
#include "ads/InterstitialHouseAd.h"
#include "app/scene/SceneKit.h"
#include "catalogue/Config.h"
#include "engine/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "gui/GuiBase.h"
#include "gui/GuiBasePrefabs.h"
#include "gui/ScreenSizeListener.h"
#include "toolkit/canvas/Box.h"
#include "toolkit/canvas/Button.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Image.h"
#include "toolkit/canvas/Picture.h"

namespace scene {
namespace {

using engine::Ref;
using engine::SceneObject;
namespace canvas = toolkit::canvas;

constexpr float kMargin = 12;
constexpr float kCloseTarget = 88;  // the touch target; the round button drawn inside it

// Shows the banner while the main menu is up and the full-screen ad when the user comes back
// to it from a game.
class HouseAdSpots : public engine::Component {
public:
    Ref<HouseAdsManager> manager;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> play;
    // The gallery lies over every screen: the menu under it is not up.
    Ref<SceneObject> gallery;
    Ref<SceneObject> banner;
    Ref<SceneObject> fullScreen;
    // The user closed the banner: it stays away for the run.
    bool bannerClosed = false;

    void Update() override {
        if (!manager || !mainMenu || !banner || !fullScreen) {
            return;
        }
        const bool onMenu =
            mainMenu->ActiveInHierarchy() && !(gallery && gallery->ActiveInHierarchy());
        if (play && play->ActiveInHierarchy()) {
            playedSinceMenu_ = true;
        }
        if (onMenu && !wasOnMenu_ && playedSinceMenu_) {
            playedSinceMenu_ = false;
            const bool coolingDown =
                engine::PreferenceStore::GetInt(InterstitialHouseAd::INTERSTITIAL_AD_TIMEOUT_KEY,
                                                0) >= InterstitialHouseAd::GetCurrentTime();
            if (manager->IsInterstitialAdLoaded() && !coolingDown) {
                manager->TryToShowInterstitialAd();
            }
        }
        wasOnMenu_ = onMenu;
        const bool wantBanner = onMenu && !bannerClosed && !fullScreen->ActiveSelf();
        if (wantBanner && !banner->ActiveSelf() && manager->IsBannerLoaded()) {
            manager->TryToShowBannerAd();
        } else if (!wantBanner && banner->ActiveSelf()) {
            manager->HideBannerAd();
        }
    }

private:
    bool wasOnMenu_ = false;
    bool playedSinceMenu_ = false;
};

canvas::Box& AddBox(SceneObject& object) {
    return object.AddComponent<canvas::Box>();
}

// A round close button: an 88-unit touch target with the app's round button drawn in it.
canvas::Button& AddCloseButton(SceneObject& parent, float drawnSize) {
    SceneObject& object = parent.CreateChild("ButtonClose");
    AddBox(object).size = {kCloseTarget, kCloseTarget};
    auto& target = object.AddComponent<canvas::Image>();
    target.color = engine::Color{0, 0, 0, 0};
    target.takesTaps = true;
    SceneObject& round = object.CreateChild("Round");
    AddBox(round).PinTo({0.5f, 0.5f}, {drawnSize, drawnSize});
    auto& roundImage = round.AddComponent<canvas::Image>();
    roundImage.atlas = MainAtlas();
    roundImage.spriteName = "button_round";
    roundImage.color = palette::kGroundDark;
    SceneObject& icon = round.CreateChild("Icon");
    AddBox(icon).PinTo({0.5f, 0.5f}, {drawnSize * 0.55f, drawnSize * 0.55f});
    auto& iconImage = icon.AddComponent<canvas::Image>();
    iconImage.atlas = MainAtlas();
    iconImage.spriteName = "button_close";
    return object.AddComponent<canvas::Button>();
}

// The full-screen ad: the picture whole in the middle of a dark cover that dims the menu and
// takes every tap, and a close button in the top-right corner of the safe area. On a tall
// screen the close button has a row of its own above the picture; on a wide one it has a
// column at the side, so the picture is as tall as the safe area.
void BuildFullScreenAd(SceneObject& fullObject, bool wide) {
    AddBox(fullObject).Fill();
    auto& cover = fullObject.AddComponent<canvas::Image>();
    cover.color = engine::Color::FromBytes(24, 18, 56, 235);
    cover.takesTaps = true;
    auto& full = fullObject.AddComponent<InterstitialHouseAd>();
    SceneObject& pictureFrame = fullObject.CreateChild("PictureFrame");
    canvas::Box& pictureFrameBox = AddBox(pictureFrame);
    pictureFrameBox.Fill();
    pictureFrameBox.size = wide ? engine::Vector2{-2 * (kCloseTarget + kMargin), -2 * kMargin}
                                : engine::Vector2{-4 * kMargin, -2 * (kCloseTarget + kMargin)};
    pictureFrameBox.followsSafeArea = true;
    SceneObject& picture = pictureFrame.CreateChild("Picture");
    canvas::Box& pictureBox = AddBox(picture);
    pictureBox.shrinksToFit = true;
    // The picture is portrait. The ad turns its size on its side on a wide screen, so the wide
    // template gives it sideways and gets it back upright; the tall one shows it as it is.
    full.adWidth = wide ? 1060 : 596;
    full.adHeight = wide ? 596 : 1060;
    pictureBox.PinTo({0.5f, 0.5f}, {596, 1060});
    full.adRectTransform = pictureBox;
    full.adImage = picture.AddComponent<canvas::Picture>();
    full.adImage->keepShape = true;
    full.adReferButton = picture.AddComponent<canvas::Button>();
    SceneObject& closeFrame = fullObject.CreateChild("CloseFrame");
    canvas::Box& frameBox = AddBox(closeFrame);
    frameBox.Fill();
    frameBox.followsSafeArea = true;
    canvas::Button& fullClose = AddCloseButton(closeFrame, 72);
    fullClose.GetComponent<canvas::Box>()->PinTo({1, 1}, {kCloseTarget, kCloseTarget},
                                                 {-kMargin, -kMargin});
    full._closeButtons.emplace_back(fullClose);
}

}  // namespace

void RegisterHouseAdTemplates() {
    engine::Resources::RegisterTemplate(kHouseAdTallTemplate,
                                        [](SceneObject& root) { BuildFullScreenAd(root, false); });
    engine::Resources::RegisterTemplate(kHouseAdWideTemplate,
                                        [](SceneObject& root) { BuildFullScreenAd(root, true); });
}

void BuildHouseAds(engine::Scene& scene, SceneObject& mainMenu, SceneObject& play) {
    if (!HouseAdsManager::server) {
        return;  // no ad server in this run: no house ads, and no request leaves the machine
    }
    // Built inactive so that every setting is in place when the manager wakes.
    SceneObject& root = scene.CreateRoot("HouseAds");
    root.SetActive(false);
    auto& manager = root.AddComponent<HouseAdsManager>();
    manager.UseServer(*HouseAdsManager::server);
    manager._bundleIdAndroid = Config::BUNDLE_ID_ANDROID;
    manager._bundleIdIos = Config::BUNDLE_ID_IOS;

    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& adCanvas = canvasObject.AddComponent<canvas::Canvas>();
    // The interface's own proportions: 720 units across a tall screen, 960 up a wide one.
    adCanvas.referenceSize = {720, 960};
    adCanvas.scaleMode = canvas::ScaleMode::Fit;
    adCanvas.sortOrder = 10;

    // The banner, in the bottom-right corner of the safe area.
    SceneObject& bannerObject = canvasObject.CreateChild("Banner");
    bannerObject.SetActive(false);
    canvas::Box& bannerBox = AddBox(bannerObject);
    bannerBox.PinTo({1, 0}, {200, 166}, {-kMargin, kMargin});
    bannerBox.followsSafeArea = true;
    auto& banner = bannerObject.AddComponent<BannerHouseAd>();
    banner.adImage = bannerObject.AddComponent<canvas::Picture>();
    banner.adImage->keepShape = true;
    banner.adReferButton = bannerObject.AddComponent<canvas::Button>();
    canvas::Button& bannerClose = AddCloseButton(bannerObject, 44);
    bannerClose.GetComponent<canvas::Box>()->PinTo({1, 1}, {kCloseTarget, kCloseTarget},
                                                   {kCloseTarget / 2 - 22, kCloseTarget / 2 - 22});

    // The interface's holder offers both full-screen templates (kept inactive here, as
    // patterns only); the ad is made from the one that suits the screen's shape.
    RegisterHouseAdTemplates();
    SceneObject& templates = root.CreateChild("Templates");
    templates.SetActive(false);
    if (GuiBasePrefabs* prefabs = GuiBase::GuiPrefabs()) {
        prefabs->houseAdsPrefabVertical =
            engine::Clone(*engine::Resources::LoadTemplate(kHouseAdTallTemplate), &templates);
        prefabs->houseAdsPrefabHorizontal =
            engine::Clone(*engine::Resources::LoadTemplate(kHouseAdWideTemplate), &templates);
    }
    SceneObject* fullCopy = nullptr;
    if (const SceneObject* chosen = GuiBase::BigHouseAdsTemplate()) {
        fullCopy = engine::Clone(*chosen, &canvasObject);
    }
    if (!fullCopy) {
        fullCopy = &canvasObject.CreateChild("FullScreen");
        BuildFullScreenAd(*fullCopy, ScreenSizeListener::IsWide());
    }
    SceneObject& fullObject = *fullCopy;
    fullObject.SetName("FullScreen");
    fullObject.SetActive(false);
    auto& full = *fullObject.GetComponent<InterstitialHouseAd>();

    manager._bannerHouseAd = banner;
    manager._interstitialHouseAd = full;
    auto& spots = root.AddComponent<HouseAdSpots>();
    spots.manager = manager;
    spots.mainMenu = mainMenu;
    spots.play = play;
    if (engine::Transform* ui = mainMenu.GetTransform().Parent()) {
        if (SceneObject* gallery = ui->Owner().Find("Gallery")) {
            spots.gallery = *gallery;
        }
    }
    spots.banner = bannerObject;
    spots.fullScreen = fullObject;
    const Ref<HouseAdSpots> spotsRef = spots;
    const Ref<HouseAdsManager> managerRef = manager;
    bannerClose.SetOnClick([spotsRef, managerRef] {
        if (spotsRef && managerRef) {
            spotsRef->bannerClosed = true;
            managerRef->HideBannerAd();
        }
    });
    root.SetActive(true);
}

}  // namespace scene
