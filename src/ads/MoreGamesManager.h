// MoreGamesManager: the one service of the more-games pop-up, which lists the maker's other
// apps.
//
// When it starts it downloads the list of the maker's apps from the ad server (an XML text in
// which "&" stands bare), leaves out the apps installed here and the running app itself, fills
// the pop-up's layout for the current orientation (a featured banner on top, a column of
// small banners) and reports the pop-up ready. The other orientation's layout is filled when
// the pop-up first opens in it. Open, the pop-up turns off the touch targets behind it and
// follows a rotation; closing hides both orientations' containers and turns them back on.
// Its more-games buttons open the maker's page in the platform's store.
//
// A list that is not XML, misses an element of an app that is not installed, or has a colour
// of six characters that are not hex is refused whole, and the pop-up stays closed. Apps with
// an id that no store address can take, and repeats of an app, are left out; at most
// kMaxSmallBanners small banners are made.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/MoreGamesAdBannerData.h"
#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "toolkit/canvas/Button.h"

class MoreGameContent;

class MoreGamesManager : public engine::Component {
public:
    // The install button's colour when the list gives none that fits.
    static constexpr engine::Color kDefaultButtonColor = engine::Color::FromBytes(104, 159, 56);
    // Bounds on what one list can ask of the app: the "banner" elements read, the small
    // banners made (each downloads its pictures), and the characters of a name and a label.
    static constexpr int kMaxListedApps = 500;
    static constexpr int kMaxSmallBanners = 30;
    static constexpr int kMaxNameCharacters = 80;
    static constexpr int kMaxInstallTextCharacters = 40;

    using XmlDownloadCallback =
        std::function<void(const std::string& message, const std::string& data)>;

    engine::Ref<engine::SceneObject> _containerLandscape;
    engine::Ref<engine::SceneObject> _containerPortrait;
    engine::Ref<MoreGameContent> _landscapeLayout;
    engine::Ref<MoreGameContent> _portraitLayout;
    // None: the scene gave no list (logged); an empty list is a scene without such buttons.
    std::optional<std::vector<engine::Ref<toolkit::canvas::Button>>> _moreGamesButtons;
    std::optional<std::vector<engine::Ref<toolkit::canvas::Button>>> _closeButtons;
    std::string _androidPublisherId = "Fernlake";
    std::string _iosPublisherId = "fernlake-games/id1458302716";
    bool _enableDebugLog = false;

    // Run once, when the pop-up becomes ready.
    engine::Event<> onReady;

    // What one list says.
    struct List {
        // False: the list is refused whole and `problem` says why.
        bool ok = false;
        std::string problem;
        // All empty when the list has no featured app.
        MoreGamesAdBannerData featured;
        std::vector<MoreGamesAdBannerData> content;
        // The apps left out, and why.
        std::vector<std::string> notes;
    };
    // `isInstalled` answers for each app's id; `ownId` is the running app's.
    static List ReadList(std::string_view data,
                         const std::function<bool(const std::string&)>& isInstalled,
                         const std::string& ownId = "");
    // Every "&" as "&amp;": the list's ampersands are all bare.
    static std::string EscapeAmpersands(std::string_view data);
    // Six hex digits RRGGBB; any other length gives the default green; none when six
    // characters are not all hex digits.
    static std::optional<engine::Color> HexStringToColor(const std::string& colorString);
    // Six hex digits as a colour, any other length as white; none when they are not hex.
    static std::optional<engine::Color> HexToRGB(const std::string& colorString);

    static MoreGamesManager* Instance();
    bool IsMoreGamesPopupReadyToShow() const { return _isMoreGamesPopupReadyToShow; }
    // Either landscape, or a screen wider than tall.
    static bool IsLandscape();
    // Whether the pop-up is on the screen.
    bool IsOpen() const { return open_; }

    void ShowMoreGamesPopup();
    void CloseMoreGamesPopup();
    void ButtonEvent_MoreGamesClicked();
    void ButtonEvent_CloseButtonClicked();
    MoreGameContent* GetCurrentLayout() const;
    void EnableCurrentLayoutContainer();

    // The list request and the maker's page in this platform's store.
    std::string ListAddress() const;
    std::string PublisherAddress() const;

    const MoreGamesAdBannerData& FeaturedBannerData() const { return _featuredBannerData; }
    const std::vector<MoreGamesAdBannerData>& ContentBannersData() const {
        return _contentBannersData;
    }

    void Log(const std::string& message) const;

    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    engine::Routine DownloadData(XmlDownloadCallback onDownloadCompleted);
    void OnXmlDataDownloaded(const std::string& message, const std::string& data);
    void LoadBannersFromXml(List list);
    void LoadBannersIntoPopup();
    // Fills `layout` once: its small banners, and the featured one when it has a picture.
    void Fill(MoreGameContent& layout);
    bool Filled(const MoreGameContent& layout) const;
    void SetContainers(bool landscape, bool portrait);

    std::vector<MoreGamesAdBannerData> _contentBannersData;
    MoreGamesAdBannerData _featuredBannerData;
    bool _isMoreGamesPopupReadyToShow = false;
    bool open_ = false;
    std::vector<engine::Ref<MoreGameContent>> filled_;
};
